/*
 * Registers a command that prints one line of JSON with the number of live objects, behaviours,
 * routines, bodies and entities. The counts are taken when the command runs, from the
 * application's scenes and physics and from the game scene's world.
 */
#include "console/CountsCommand.h"

#include "console/GameSceneProbe.h"
#include "engine/app/Application.h"
#include "engine/app/AutomationConsole.h"
#include "engine/ecs/World.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

#include <nlohmann/json.hpp>

#include <ostream>

namespace Korvan::Console {

void CountsCommand::Register(Engine::AutomationConsole& console) {
    console.AddCommand("counts", "counts", [&console](const Engine::ConsoleArgs& args) {
        args.Expect(0, 0, "counts");
        Engine::Application& app = console.App();
        Engine::SceneManager& scenes = app.Scenes();
        nlohmann::ordered_json line;
        // Objects kept across loads live in the persistent scene, so both scenes are added up.
        line["objects"] = scenes.ActiveScene().ObjectCount() + scenes.PersistentScene().ObjectCount();
        line["behaviours"] = scenes.BehaviourCount();
        line["routines"] = scenes.Routines().Count();
        line["bodies"] = app.Physics().World().BodyCount();
        const Engine::World* world = GameSceneProbe::FindWorld();
        // Without a game scene this is null, not 0, which tells "no world" from a world with no
        // entities.
        line["entities"] = world ? nlohmann::ordered_json(world->AliveCount()) : nlohmann::ordered_json();
        console.Out() << line.dump() << '\n';
    });
}

}
