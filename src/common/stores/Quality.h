#pragma once
#include <cstdint>

namespace Korvan::Common::Stores::Impls {

// Also the index of the engine's quality level.
enum class Quality : std::int32_t { Low = 0, Middle = 1, High = 2 };

}
