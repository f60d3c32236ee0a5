#pragma once
#include <nlohmann/json_fwd.hpp>

namespace Korvan::Engine {
class World;
}

namespace Korvan::Console {

// The console's `traffic` section: every traffic car of the running world, in filter order.
class TrafficState final {
public:
    // {"cars": [...]}, or null when no run is under way.
    static void Section(nlohmann::ordered_json& section);
    static void Write(const Engine::World& world, nlohmann::ordered_json& section);
};

}
