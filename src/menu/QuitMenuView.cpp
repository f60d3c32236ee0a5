/*
 * Links the two buttons of the quit question: one asks the application to end, the other just
 * hides the panel.
 */
#include "menu/QuitMenuView.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/Readout.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"

namespace Korvan::MenuScene {

void QuitMenuView::Awake() {
    if (_quit) _quitHandle = _quit->onClick.Connect([this] { Quit(); });
    if (_cancel) _cancelHandle = _cancel->onClick.Connect([this] { Hide(); });
}

void QuitMenuView::OnDestroy() {
    if (_quit) _quit->onClick.Disconnect(_quitHandle);
    if (_cancel) _cancel->onClick.Disconnect(_cancelHandle);
}

// This only requests the end, and the panel is not hidden here. With no current application, the
// log line is the sole effect.
void QuitMenuView::Quit() {
    Engine::Log::Info("the player quits from the main menu");
    if (Engine::Application* app = Engine::Application::Current()) app->RequestQuit();
}

void QuitMenuView::Inspect(Engine::Readout& out) const { out.Add("visible", GetSceneObject().ActiveInHierarchy()); }

}
