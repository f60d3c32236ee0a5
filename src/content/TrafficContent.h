#pragma once

namespace Korvan::GameScene {
class Startup;
}

namespace Korvan::Content {

// The traffic: 24 car templates of seven vehicle kinds in varied paints, each a rigid body on the
// traffic layer that floats a little above the road (no gravity, height and tilt held), so that it
// collides with cars and rails but never rubs on the asphalt.
class TrafficContent final {
public:
    static constexpr int kTemplateCount = 24;
    static constexpr float kMaxWidth = 1.8f;  // m, so that two cars pass side by side

    // Makes the templates once per process and hands them to startup. originHeight: how far above
    // the road the rules hold a traffic car's origin (the player's spawn height), so that its
    // wheels meet the asphalt.
    static void Build(GameScene::Startup& startup, float originHeight);
};

}
