#pragma once
#include <cstdint>

namespace Korvan::Engine {

class SceneManager;

// The state hash's part for the scene tree: every object of the active scene, then of the objects
// kept across loads, in the tree's order, by name, own active flag, local position, rotation and
// scale, and how many children it has (so that a moved object changes the digest).
class TransformHash final {
public:
    static std::uint64_t Of(SceneManager& scenes);
};

}
