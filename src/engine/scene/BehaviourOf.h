#pragma once
#include "engine/scene/Behaviour.h"

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace Korvan::Engine {

// Gives Derived its Clone by copy construction: `class Horn final : public BehaviourOf<Horn>`.
// Base is Behaviour or an abstract behaviour that several kinds share (`BehaviourOf<Button, Selectable>`).
template <class Derived, class Base = Behaviour>
class BehaviourOf : public Base {
    static_assert(std::is_base_of_v<Behaviour, Base>, "BehaviourOf derives from a behaviour");

public:
    std::unique_ptr<Behaviour> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    const char* TypeName() const override {
        static const std::string name = Behaviour::ShortTypeName(typeid(Derived));
        return name.c_str();
    }

protected:
    BehaviourOf() = default;
    BehaviourOf(const BehaviourOf&) = default;
};

}
