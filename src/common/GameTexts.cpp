/*
 * Looks a key up in kTable through the localization service.
 */
#include "common/GameTexts.h"

#include "engine/services/Localization.h"

namespace Korvan::Common {

std::string_view GameTexts::Get(std::string_view key) { return Engine::Localization::Instance().GetLocalizedString(kTable, key); }

}
