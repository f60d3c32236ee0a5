#pragma once
#include <cstdint>

namespace Korvan::GameScene::Components {

// Traffic recycling settings, one entity.
struct TrafficCarMoveComponent {
    std::uint32_t trafficCarIndex;  // counter of recycled cars
    float distance;                 // m behind the player at which a car is recycled
    float moveDistance;             // m ahead of the player at which a recycled car reappears
};

}
