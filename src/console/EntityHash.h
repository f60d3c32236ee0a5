#pragma once
#include <cstdint>

namespace Korvan::Engine {
class World;
}

namespace Korvan::Console {

// The state hash's part for the game scene's entities: which ids are alive with how many
// components, then every component type in a fixed order, its carriers by id and their plain
// fields. A pointer to a transform or a scene object counts by that object's name, any other
// pointer only as set or null.
class EntityHash final {
public:
    static std::uint64_t Of(const Engine::World& world);
};

}
