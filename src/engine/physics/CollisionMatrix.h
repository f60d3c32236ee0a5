#pragma once
#include "engine/physics/LayerMask.h"

#include <array>

namespace Korvan::Engine {

// Which layer pairs collide; symmetric. Every pair collides until content says otherwise.
class CollisionMatrix final {
public:
    CollisionMatrix() { rows_.fill(LayerMask::Everything()); }

    // Out-of-range layers are refused with a log line.
    void SetCollides(int a, int b, bool collides);
    bool Collides(int a, int b) const;
    // The layers that bodies on `layer` collide with: that body's collision mask.
    LayerMask MaskOf(int layer) const;

    bool operator==(const CollisionMatrix&) const = default;

private:
    std::array<LayerMask, 32> rows_;
};

}
