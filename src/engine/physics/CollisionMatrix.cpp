/*
 * Keeps one bit mask per layer: bit b of row a says whether the two collide. SetCollides writes
 * both rows, so a lookup needs only one.
 */
#include "engine/physics/CollisionMatrix.h"

#include "engine/core/Log.h"
#include "engine/physics/Layers.h"

namespace Korvan::Engine {

void CollisionMatrix::SetCollides(int a, int b, bool collides) {
    if (!Layers::IsValid(a) || !Layers::IsValid(b)) {
        Log::Error("collision matrix: layers {} and {} must lie in 0..31; left unchanged", a, b);
        return;
    }
    if (collides) {
        // For layers 2 and 5 this sets bit 5 of row 2, then bit 2 of row 5.
        rows_[a].value |= 1u << b;
        rows_[b].value |= 1u << a;
    } else {
        rows_[a].value &= ~(1u << b);
        rows_[b].value &= ~(1u << a);
    }
}

bool CollisionMatrix::Collides(int a, int b) const {
    // An invalid layer collides with nothing.
    if (!Layers::IsValid(a) || !Layers::IsValid(b)) return false;
    return Contains(rows_[a], b);
}

LayerMask CollisionMatrix::MaskOf(int layer) const {
    return Layers::IsValid(layer) ? rows_[layer] : LayerMask::Nothing();
}

}
