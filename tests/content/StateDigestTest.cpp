#include "GameSceneFixture.h"

#include "common/stores/GameData.h"
#include "console/StateDigest.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/frame/components/GameplayInfoComponent.h"

#include <bit>
#include <cstdint>
#include <functional>
#include <string>

using namespace Korvan;
using Console::StateDigest;

namespace {

float FlipLowBit(float value) { return std::bit_cast<float>(std::bit_cast<std::uint32_t>(value) ^ 1u); }

// The parts' names that differ between two digests.
std::string Differing(const StateDigest::Parts& a, const StateDigest::Parts& b) {
    std::string out;
    auto check = [&](const char* name, std::uint64_t x, std::uint64_t y) {
        if (x != y) out += out.empty() ? name : std::string(" ") + name;
    };
    check("transforms", a.transforms, b.transforms);
    check("bodies", a.bodies, b.bodies);
    check("entities", a.entities, b.entities);
    check("records", a.records, b.records);
    check("random", a.random, b.random);
    return out;
}

class StateDigestTest : public Content::Testing::GameSceneTest {
protected:
    Engine::PhysicsBody& MovingBody() {
        for (Engine::PhysicsBody* body : app.Physics().World().Bodies()) {
            if (!body->IsStatic() && !body->IsKinematic()) return *body;
        }
        ADD_FAILURE() << "no moving body";
        return *app.Physics().World().Bodies().front();
    }
};

}

// Reading the state leaves it as it was, and one flipped bit anywhere shows in the combined hash and
// in its own part alone.
TEST_F(StateDigestTest, OneBitAnywhereChangesTheHashAndNamesItsPart) {
    Boot(GameScene::Data::GameType::OneWay);
    Play(3.0f);

    struct Case {
        const char* part;
        std::function<void()> flip;
    };
    const Case cases[] = {
        {"bodies",
         [&] {
             Engine::PhysicsBody& body = MovingBody();
             glm::vec3 v = body.Velocity();
             v.y = FlipLowBit(v.y);
             body.SetVelocity(v);
         }},
        {"transforms",
         [&] {
             Engine::Transform& t = app.Scenes().Find("Startup").at(0)->GetTransform();
             glm::vec3 p = t.LocalPosition();
             p.x = FlipLowBit(p.x);
             t.SetLocalPosition(p);
         }},
        {"transforms",
         [&] {
             Engine::SceneObject& object = *app.Scenes().Find("Startup").at(0);
             object.SetActive(!object.ActiveSelf());
         }},
        {"entities",
         [&] {
             const int player = Console::GameSceneProbe::PlayerEntity(*world);
             auto& info = world->GetPool<GameScene::Components::GameplayInfoComponent>().Get(player);
             info.bomb = FlipLowBit(info.bomb);
         }},
        {"records",
         [&] {
             auto& data = Common::Stores::Storage::Instance().GameData();
             data.SetCurrency(data.Currency() ^ 1u);
         }},
        {"random",
         [&] {
             Engine::Random::State state = Engine::Random::CurrentState();
             state[2] ^= 1u << 31;
             ASSERT_TRUE(Engine::Random::Restore(state));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        const StateDigest::Parts before = StateDigest::Of(app);
        EXPECT_EQ(Differing(before, StateDigest::Of(app)), "") << "reading the state changed it";
        c.flip();
        const StateDigest::Parts after = StateDigest::Of(app);
        EXPECT_EQ(Differing(before, after), c.part);
        EXPECT_NE(StateDigest::Combined(before), StateDigest::Combined(after));
    }
}
