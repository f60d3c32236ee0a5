/*
 * Checks that a PersistentService subclass has at most one live instance, made by the first call
 * that asks for it and kept when scenes change. Counter serves as the service and counts its
 * finished set-ups in a static, so the tests can tell a second set-up from a repeated lookup. The
 * cases go through first use, a duplicate and a set-up that throws.
 */
#include "ScenePrelude.h"

#include "engine/scene/PersistentService.h"
#include "support/LogCapture.h"

#include <stdexcept>

namespace Korvan::Engine::Testing {

namespace {
class Counter final : public PersistentService<Counter> {
public:
    static Counter& Instance() { return Made(); }
    static void Fields(auto&) {}

    static inline int claims = 0;
    static inline bool failNext = false;

private:
    // The flag is cleared before the throw, so one request fails one set-up and the next can
    // succeed. The count goes up after the check and so leaves out the failed one.
    void Claimed() override {
        if (failNext) {
            failNext = false;
            throw std::runtime_error("no records");
        }
        ++claims;
    }
};

class PersistentServiceTest : public SceneTest {
protected:
    // The statics outlive a test, so the count starts at zero here and the destructor clears a
    // failure left unused.
    PersistentServiceTest() { Counter::claims = 0; }
    ~PersistentServiceTest() override { Counter::failNext = false; }
};
}

TEST_F(PersistentServiceTest, MadeOnFirstUseOnItsOwnObjectAndKeptAcrossLoads) {
    Load(1, [](Scene&) {});
    EXPECT_FALSE(Counter::Exists());
    Counter& counter = Counter::Instance();
    EXPECT_EQ(&Counter::Instance(), &counter);
    EXPECT_EQ(Counter::Existing(), &counter);
    EXPECT_EQ(counter.GetSceneObject().Name(), "Counter");
    EXPECT_EQ(Counter::claims, 1) << "set up at once, and only once when it wakes";

    Load(2, [](Scene&) {});
    EXPECT_EQ(Counter::Existing(), &counter);
    EXPECT_EQ(counter.GetSceneObject().GetScene(), &app.Scenes().PersistentScene());
    EXPECT_EQ(Counter::claims, 1);
}

TEST_F(PersistentServiceTest, ASecondOneWarnsAndRemovesItsOwnObject) {
    Load(1, [](Scene&) { CreateObject("First").AddComponent<Counter>(); });
    Counter* first = Counter::Existing();
    ASSERT_NE(first, nullptr);
    Korvan::Testing::LogCapture log;
    CreateObject("Second").AddComponent<Counter>();
    // Destroys take effect at the end of a frame, so one must run before the object is looked for.
    app.RunFrame();
    EXPECT_TRUE(app.Scenes().FindObjects("Second").empty());
    EXPECT_EQ(Counter::Existing(), first);
    EXPECT_EQ(Counter::claims, 1);
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_NE(log.Warnings()[0].find("a second Counter on Second"), std::string::npos) << log.Warnings()[0];

    Destroy(first->GetSceneObject());
    app.RunFrame();
    EXPECT_FALSE(Counter::Exists()) << "a destroyed instance gives the place back";
}

TEST_F(PersistentServiceTest, ASetUpThatThrowsGivesThePlaceBack) {
    Load(1, [](Scene&) {});
    Counter::failNext = true;
    Korvan::Testing::LogCapture log;
    CreateObject("Broken").AddComponent<Counter>();  // its Awake throws; the frame loop logs it
    EXPECT_FALSE(Counter::Exists());
    EXPECT_EQ(log.Errors().size(), 1u);
    Counter& again = Counter::Instance();
    EXPECT_NE(again.GetSceneObject().Name(), "Broken");
    EXPECT_EQ(Counter::Existing(), &again);
    EXPECT_EQ(Counter::claims, 1);
}

}
