#include "content/GameLayers.h"

#include "engine/physics/Layers.h"

namespace Korvan::Content {

void GameLayers::Name() {
    Engine::Layers::SetName(Road, "Road");
    Engine::Layers::SetName(Rails, "Rails");
    Engine::Layers::SetName(Traffic, "Traffic");
    Engine::Layers::SetName(Player, "Player");
    Engine::Layers::SetName(Rival, "Rival");
    Engine::Layers::SetName(Display, "Display");
}

Engine::CollisionMatrix GameLayers::Matrix() {
    Engine::CollisionMatrix matrix;
    // Static pieces never move into each other; without this every seam would be a needless pair.
    for (int a : {Road, Rails}) {
        for (int b : {Road, Rails}) matrix.SetCollides(a, b, false);
    }
    return matrix;
}

}
