#pragma once
#include "engine/ecs/Systems.h"

namespace Korvan::GameScene::Components {}
namespace Korvan::GameScene::Data {}

// The vocabulary of a game system: inside this namespace, Systems is the engine's group class
// and the components and scene data are named without qualification.
namespace Korvan::GameScene::Systems {
using Engine::Filter;
using Engine::IDestroySystem;
using Engine::IInitSystem;
using Engine::IRunSystem;
using Engine::ISystem;
using Engine::Pool;
using Engine::Systems;
using Engine::World;
using namespace Korvan::GameScene::Components;
using namespace Korvan::GameScene::Data;
}
