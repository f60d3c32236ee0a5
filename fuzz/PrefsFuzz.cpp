// libFuzzer target: the preferences loader. Refused with a reason, or entries that write a file
// which reads back to the same entries.
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"

#include <cstdint>
#include <cstdlib>

using Korvan::Engine::Prefs;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Korvan::Engine::Log::SetLevel(Korvan::Engine::Log::Level::Off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Prefs::Entries entries;
    std::string error;
    if (!Prefs::Parse(text, entries, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    Prefs::Entries again;
    if (!Prefs::Parse(Prefs::ToJson(entries), again, error)) std::abort();
    if (again != entries) std::abort();
    return 0;
}
