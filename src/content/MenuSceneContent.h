#pragma once

namespace Korvan::Engine {
class Scene;
}

namespace Korvan::Content {

// The menu scene: a stage with the car on show and a camera circling it, and the canvas
// "MenuCanvas" with the main menu in front and the panels it opens, laid out on a 1280×720
// reference from the screen's edges so that they also fit 800×600 and a phone held upright.
class MenuSceneContent final {
public:
    static void Build(Engine::Scene& scene);
};

}
