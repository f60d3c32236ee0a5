#pragma once
#include "engine/scene/BehaviourOf.h"

#include <cstdint>

namespace Korvan::Engine {
class Text;
}

namespace Korvan::MenuScene {

// Keeps a label in step with the player's currency: a change made anywhere shows on the next
// frame. The label is written only when the currency differs from what it last showed (0 at first).
class CurrencyView final : public Engine::BehaviourOf<CurrencyView> {
public:
    Engine::Text* _value = nullptr;

    static void Fields(auto& field) {
        field(&Self::_value);
        field.Shown(&Self::_currency, "currency");
    }
    void Update() override;
    void Inspect(Engine::Readout& out) const override;

private:
    std::uint32_t _currency = 0;
};

}
