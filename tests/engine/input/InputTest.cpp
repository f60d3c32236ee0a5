/*
 * Exercises input from both ends: axes and buttons set and read by name through static Input
 * calls, and presses and stick positions carried by components on scene objects. The name-based
 * state is shared by the whole process, so those tests run in a fixture that resets it, while the
 * pointer and joystick tests load a scene and keep raw pointers to what they build in it. Refused
 * names are checked by return value and by the number of errors logged.
 */
#include "engine/input/Input.h"
#include "engine/input/IPointerHandler.h"
#include "engine/input/OnScreenJoystick.h"
#include "engine/input/PointerEvents.h"
#include "engine/scene/BehaviourOf.h"
#include "engine/scene/Objects.h"
#include "support/LogCapture.h"

#include "../scene/ScenePrelude.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace Korvan::Engine {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

class InputAxes : public ::testing::Test {
protected:
    // Runs after each test, even one that failed midway, so no axis value or held button reaches
    // the next.
    ~InputAxes() override { Input::Reset(); }
};

TEST_F(InputAxes, HoldTheirValuesClampedAndRefuseUnknownNames) {
    struct Case {
        float value, want;
    };
    // Out-of-range values go to the nearer end, infinities included: 3 gives 1 and -7 gives -1.
    // The bounds are exact floats, so plain equality is enough.
    const Case cases[] = {{0.25f, 0.25f}, {-1.0f, -1.0f}, {3.0f, 1.0f}, {-7.0f, -1.0f}, {kInf, 1.0f}, {-kInf, -1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "value " << c.value);
        EXPECT_TRUE(Input::SetAxis("Horizontal", c.value));
        EXPECT_EQ(Input::GetAxis("Horizontal"), c.want);
        EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f) << "axes are independent";
    }

    Korvan::Testing::LogCapture log;
    // Off centre first, so the 0 read below must come from the NaN call and not from an axis left
    // untouched.
    Input::SetAxis("Vertical", 0.5f);
    EXPECT_TRUE(Input::SetAxis("Vertical", kNaN));
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f) << "NaN has no side: centred";
    EXPECT_EQ(log.Warnings().size(), 1u);

    EXPECT_FALSE(Input::SetAxis("Jump", 1.0f));
    EXPECT_FALSE(Input::SetAxis("horizontal", 1.0f)) << "names are exact";
    EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
    // One error for each refused call: two sets and the read of "Jump". The NaN counted as a
    // warning instead.
    EXPECT_EQ(log.Errors().size(), 3u);

    // The last case left "Horizontal" at -1, so the reset has something to clear.
    Input::Reset();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

TEST_F(InputAxes, ButtonsAreMadeByNameHeldUntilReleasedAndRefuseUnknownNames) {
    Korvan::Testing::LogCapture log;
    // Needs a name that no earlier test in the process has made, because buttons outlast a reset.
    EXPECT_FALSE(Input::SetButton("TestBrake", true)) << "not made yet";
    for (const char* name : {"TestBrake", "TestBell"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Input::AddButton(name));
        EXPECT_TRUE(Input::AddButton(name)) << "making it again changes nothing";
        EXPECT_FALSE(Input::GetButton(name));
        EXPECT_TRUE(Input::SetButton(name, true));
        EXPECT_TRUE(Input::GetButton(name));
    }
    // The loop left both buttons held, so releasing one shows whether the other is disturbed.
    EXPECT_TRUE(Input::SetButton("TestBrake", false));
    EXPECT_FALSE(Input::GetButton("TestBrake"));
    EXPECT_TRUE(Input::GetButton("TestBell")) << "buttons are independent";
    // Only the set before the button was made is an error; adding a name twice logs none.
    EXPECT_EQ(log.Errors().size(), 1u);

    log.Clear();
    EXPECT_FALSE(Input::SetButton("Jump", true));
    EXPECT_FALSE(Input::GetButton("Jump"));
    EXPECT_FALSE(Input::GetButton("Horizontal")) << "an axis is not a button";
    EXPECT_EQ(log.Errors().size(), 3u);

    // "TestBell" is still held here, so this shows that a reset releases a button without removing
    // it.
    Input::Reset();
    EXPECT_FALSE(Input::GetButton("TestBell"));
    EXPECT_TRUE(Input::SetButton("TestBell", true)) << "a reset keeps the buttons";
    Input::Reset();
}

// Records each press as tag and event, such as "first:down", in a vector the test owns. The
// pointer is used unchecked, so a handler that may be pressed needs a log that outlives the press.
class Handler final : public BehaviourOf<Handler>, public IPointerHandler {
public:
    explicit Handler(std::vector<std::string>* log = nullptr, std::string tag = "") : log_(log), tag_(std::move(tag)) {}
    void OnPointerDown() override { log_->push_back(tag_ + ":down"); }
    void OnPointerUp() override { log_->push_back(tag_ + ":up"); }
    static void Fields(auto& field) {
        field(&Self::log_);
        field(&Self::tag_);
    }

private:
    std::vector<std::string>* log_;
    std::string tag_;
};

// A behaviour that is no pointer handler. Placed between two handlers, it must be passed over
// without ending the delivery: the count is 2, not 3.
class Plain final : public BehaviourOf<Plain> {
public:
    static void Fields(auto&) {}
};

using PointerDelivery = Testing::SceneTest;

TEST_F(PointerDelivery, ReachesEveryActiveEnabledHandlerOnTheObjectOnly) {
    std::vector<std::string> log;
    SceneObject* button = nullptr;
    Handler* second = nullptr;
    SceneObject* child = nullptr;
    Load(1, [&](Scene&) {
        button = &CreateObject("Button");
        button->AddComponent<Handler>(&log, "first");
        button->AddComponent<Plain>();
        second = &button->AddComponent<Handler>(&log, "second");
        child = &CreateObject("Child", &button->GetTransform());
        child->AddComponent<Handler>(&log, "child");
    });

    // The result is the number of handlers reached. The log then shows they ran in the order they
    // were added, and that the child's handler was not among them.
    EXPECT_EQ(PointerEvents::Down(*button), 2);
    EXPECT_EQ(PointerEvents::Up(*button), 2);
    EXPECT_EQ(log, (std::vector<std::string>{"first:down", "second:down", "first:up", "second:up"}));

    log.clear();
    second->SetEnabled(false);
    EXPECT_EQ(PointerEvents::Down(*button), 1);
    // The second handler is still disabled, so only the first could have answered; deactivating
    // the object silences that one too.
    button->SetActive(false);
    EXPECT_EQ(PointerEvents::Up(*button), 0) << "an inactive object takes no presses";
    EXPECT_EQ(PointerEvents::Down(*child), 0) << "inactive through its parent";
    EXPECT_EQ(log, (std::vector<std::string>{"first:down"}));
}

using Joystick = Testing::SceneTest;

TEST_F(Joystick, ReportsItsDeflectionPerAxisInRangeAndCentresWhenHidden) {
    OnScreenJoystick* joystick = nullptr;
    Load(1, [&](Scene&) { joystick = &CreateObject("JoystickView").AddComponent<OnScreenJoystick>(); });
    EXPECT_EQ(joystick->Deflection(), glm::vec2(0.0f));

    struct Case {
        glm::vec2 set, want;
    };
    const Case cases[] = {
        {{0.5f, -0.25f}, {0.5f, -0.25f}},
        {{1.0f, 1.0f}, {1.0f, 1.0f}},      // a full diagonal is full on both axes
        {{2.0f, -3.0f}, {1.0f, -1.0f}},    // each axis on its own
        {{kNaN, 0.75f}, {0.0f, 0.75f}},    // a bad axis is centred, the other kept
    };
    // One joystick takes all the cases in turn. The third leaves it at (1, -1), so in the NaN case
    // x has to move from 1 to 0 and cannot just keep its old value.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "set " << c.set.x << ", " << c.set.y);
        joystick->SetDeflection(c.set);
        EXPECT_EQ(joystick->Deflection(), c.want);
    }

    // Deflected before hiding, so the zero below comes from the object being inactive.
    joystick->SetDeflection({0.3f, 0.3f});
    joystick->GetSceneObject().SetActive(false);
    EXPECT_EQ(joystick->Deflection(), glm::vec2(0.0f)) << "a hidden stick has no thumb on it";
}

}
}
