/*
 * Adds a console command that prints the visible labels as one line of JSON. Each run walks the
 * object trees of the active scene and then of the persistent one, gathering matches into a single
 * array.
 */
#include "console/TextsCommand.h"

#include "engine/app/Application.h"
#include "engine/app/AutomationConsole.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"

#include <nlohmann/json.hpp>

#include <ostream>

namespace Korvan::Console {

namespace {
void Collect(const Engine::Transform& transform, nlohmann::ordered_json& out) {
    const Engine::SceneObject& object = transform.GetSceneObject();
    // Leaving here skips the whole subtree, since nothing below an inactive object is active in
    // the hierarchy.
    if (!object.ActiveInHierarchy()) return;
    if (const auto* text = object.GetComponent<Engine::Text>(); text && text->IsActiveAndEnabled() && !text->GetText().empty()) {
        out.push_back({{"path", object.Path()}, {"text", text->GetText()}});
    }
    // A parent's label comes before those of its children, in child order.
    for (const Engine::Transform* child : transform.Children()) Collect(*child, out);
}
}

void TextsCommand::Register(Engine::AutomationConsole& console) {
    console.AddCommand("texts", "texts", [&console](const Engine::ConsoleArgs& args) {
        args.Expect(0, 0, "texts");
        Engine::SceneManager& scenes = console.App().Scenes();
        // An explicit array makes an empty result print as [] and not null.
        nlohmann::ordered_json texts = nlohmann::ordered_json::array();
        for (Engine::Scene* scene : {&scenes.ActiveScene(), &scenes.PersistentScene()}) {
            for (const Engine::SceneObject* root : scene->RootObjects()) Collect(root->GetTransform(), texts);
        }
        console.Out() << nlohmann::ordered_json{{"texts", texts}}.dump() << '\n';
    });
}

}
