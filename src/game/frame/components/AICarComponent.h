#pragma once

namespace Korvan::GameScene {
class AICarRaycastView;
}

namespace Korvan::GameScene::Components {

// Marks the rival car.
struct AICarComponent {
    AICarRaycastView* raycastView;  // the rival's obstacle sensor
};

}
