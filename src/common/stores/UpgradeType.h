/*
 * Numbers the car upgrades from 0 and keeps their count, which must change with the enum.
 */
#pragma once
#include <cstdint>

namespace Korvan::Common {

enum class UpgradeType : std::int32_t { Engine = 0, Handling = 1, Brake = 2 };

inline constexpr int kUpgradeTypeCount = 3;

}
