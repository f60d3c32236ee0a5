/*
 * Picks the duel's rival by place in the list, not by id.
 */
#include "game/frame/GameSceneParameters.h"

#include <algorithm>

namespace Korvan::GameScene {

int GameSceneParameters::RivalCarId(const std::vector<int>& orderedCarIds, int carId) {
    const auto found = std::find(orderedCarIds.begin(), orderedCarIds.end(), carId);
    // An unknown id gets index 0 and so car 1; in {4, 7, 9}, car 9 gives 7.
    const int index = found == orderedCarIds.end() ? 0 : static_cast<int>(found - orderedCarIds.begin());
    return index - 1 >= 0 ? orderedCarIds[index - 1] : 1;
}

}
