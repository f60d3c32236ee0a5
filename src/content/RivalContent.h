#pragma once

namespace Korvan::Engine {
class SceneObject;
}

namespace Korvan::Content {

// What every car template carries for the rival of the duel.
class RivalContent final {
public:
    // The obstacle sensor with its default fan of rays, watching traffic, the rails and the
    // driven cars (not the road, which a pitching car's rays would take for a wall). Disabled on
    // the template: only the rival's copy senses. Idempotent.
    static void AddSensor(Engine::SceneObject& carTemplate);
};

}
