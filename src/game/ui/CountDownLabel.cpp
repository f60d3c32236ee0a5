#include "game/ui/CountDownLabel.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/player/CountDownView.h"

namespace Korvan::GameScene {

void CountDownLabel::Update() {
    if (!countDown || !countDown->GetSceneObject().ActiveSelf()) {
        GetSceneObject().SetActive(false);
        return;
    }
    if (text) text->SetText(countDown->Text());
}

}
