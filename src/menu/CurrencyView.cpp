/*
 * Polls the stored currency every frame and rewrites the label only when the amount has changed.
 */
#include "menu/CurrencyView.h"

#include "common/stores/GameData.h"
#include "common/stores/Storage.h"
#include "engine/scene/Readout.h"
#include "engine/ui/Text.h"

#include <charconv>

namespace Korvan::MenuScene {

void CurrencyView::Update() {
    const std::uint32_t currency = Common::Stores::Storage::Instance().GameData().Currency();
    if (currency == _currency) return;
    // Recorded before the label check, so Inspect reports the current amount even when no label is
    // set.
    _currency = currency;
    if (!_value) return;
    // The largest 32-bit value, 4294967295, has ten digits, so the conversion cannot run out of
    // room. to_chars writes no terminator, hence the explicit length below.
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, currency).ptr;
    _value->SetText(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

void CurrencyView::Inspect(Engine::Readout& out) const { out.Add("currency", static_cast<double>(_currency)); }

}
