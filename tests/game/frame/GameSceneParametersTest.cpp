#include "game/frame/GameSceneParameters.h"

#include <gtest/gtest.h>

#include <vector>

using Korvan::GameScene::GameSceneParameters;

TEST(GameSceneParameters, RivalIsThePreviousCarOrCarOne) {
    struct Case {
        std::vector<int> ids;
        int carId, want;
    };
    const Case cases[] = {
        {{1, 2, 3}, 2, 1},
        {{1, 2, 3}, 3, 2},
        {{1, 2, 3}, 1, 1},  // the first car races itself when its id is 1
        {{1, 2, 3}, 9, 1},  // unknown id counts as index 0
        {{4, 7, 5}, 5, 7},  // catalogue order, not id order
        {{4, 7, 5}, 4, 1},  // first car: 1 even though no car has that id
        {{}, 3, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "car " << c.carId << " of " << c.ids.size());
        EXPECT_EQ(GameSceneParameters::RivalCarId(c.ids, c.carId), c.want);
    }
}
