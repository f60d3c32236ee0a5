#include "game/ui/CountDownLabel.h"

#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/player/CountDownView.h"

namespace Korvan::GameScene {

void CountDownLabel::Update() {
    const bool counting = countDown && countDown->GetSceneObject().ActiveSelf();
    if (counting) {
        if (text) text->SetText(countDown->Text());
        return;
    }
    // The countdown has let the run go: the word for as long as it lasts, then nothing.
    if (go.empty() || goShown_ >= kGoSeconds) {
        GetSceneObject().SetActive(false);
        return;
    }
    if (text && goShown_ == 0.0f) text->SetText(go);
    goShown_ += Engine::Time::DeltaTime();
}

}
