/*
 * Switches the panel's object by its state in the hierarchy, so under an inactive parent Hide does
 * nothing and emits no Close.
 */
#include "common/MenuViewBase.h"

#include "engine/scene/SceneObject.h"

namespace Korvan::Common {

void MenuViewBase::Show() {
    Engine::SceneObject& object = GetSceneObject();
    if (!object.ActiveInHierarchy()) object.SetActive(true);
}

void MenuViewBase::Hide() {
    Engine::SceneObject& object = GetSceneObject();
    if (!object.ActiveInHierarchy()) return;
    Close.Emit();
    object.SetActive(false);
}

}
