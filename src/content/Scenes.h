#pragma once

namespace Korvan::Engine {
class AutomationConsole;
class SceneManager;
}

namespace Korvan::Content {

// Registers the game's scenes with their content builders.
void RegisterScenes(Engine::SceneManager& scenes);
// The scene a launch opens first.
int FirstScene();
// Adds the game's console commands and state sections.
void RegisterConsole(Engine::AutomationConsole& console);

}
