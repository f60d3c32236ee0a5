#pragma once

namespace Korvan::Engine {
class Transform;
}

namespace Korvan::MenuScene {
class CarSelectionView;
class CarShowroomMenuView;
class GarageMenuView;
}

namespace Korvan::Content {

// The two panels over the car stage: the garage "GarageMenuView" (the owned cars, their upgrade
// rows and the select button) and the showroom "CarShowroomMenuView" (the cars not owned, their
// qualities, buy, test drive and the way on to the garage). Built hidden; the car on the stage
// shows through the middle of both.
class CarPanelsContent final {
public:
    // The no-currency notice is the scene's to give: it is drawn over every panel.
    static MenuScene::GarageMenuView& BuildGarage(Engine::Transform& canvas, MenuScene::CarSelectionView& stage);
    static MenuScene::CarShowroomMenuView& BuildShowroom(Engine::Transform& canvas, MenuScene::CarSelectionView& stage,
                                                         MenuScene::GarageMenuView& garage);
};

}
