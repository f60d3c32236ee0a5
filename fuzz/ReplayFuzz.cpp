// libFuzzer target: the replay reader. Refused with a reason, or a replay that writes back to
// bytes which read as the same replay.
#include "engine/app/ReplayReader.h"
#include "engine/app/ReplayWriter.h"
#include "engine/core/Log.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>

using Korvan::Engine::Replay;
using Korvan::Engine::ReplayReader;
using Korvan::Engine::ReplayWriter;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Korvan::Engine::Log::SetLevel(Korvan::Engine::Log::Level::Off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Replay replay;
    std::string error;
    if (!ReplayReader::Parse(bytes, replay, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    std::ostringstream out;
    ReplayWriter::Write(replay, out);
    Replay again;
    if (!ReplayReader::Parse(out.str(), again, error)) std::abort();
    if (!(again == replay)) std::abort();
    return 0;
}
