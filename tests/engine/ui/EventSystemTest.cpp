#include "UiPrelude.h"

#include "engine/input/IPointerHandler.h"
#include "engine/input/Input.h"
#include "engine/input/OnScreenJoystick.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/TouchControl.h"
#include "support/AllocationCount.h"
#include "support/LogCapture.h"

#include <vector>

namespace Korvan::Engine::Testing {

namespace {

// Counts what a button heard.
struct Heard {
    int downs = 0, ups = 0, clicks = 0;
    void Listen(Button& button) {
        button.onPointerDown.Connect([this] { ++downs; });
        button.onPointerUp.Connect([this] { ++ups; });
        button.onClick.Connect([this] { ++clicks; });
    }
};

// A handler with nothing but downs and ups, as the game's hold buttons are.
class Hold final : public BehaviourOf<Hold>, public IPointerHandler {
public:
    void OnPointerDown() override { ++downs; }
    void OnPointerUp() override { ++ups; }
    static void Fields(auto&) {}
    int downs = 0, ups = 0;
};

glm::vec2 CentreOf(const Behaviour& widget) {
    return widget.GetSceneObject().GetComponent<RectTransform>()->ScreenRect().Center();
}

}

class EventSystemTest : public UiTest {
protected:
    EventSystem& events = EventSystem::Current();

    // Down and up at point with pointer 0; the widget clicked, or nullptr.
    SceneObject* Tap(glm::vec2 point) {
        events.PointerDown(0, point);
        return events.PointerUp(0, point);
    }
};

// Before any finger has touched the screen a thumb control is not drawn: a mouse click on its empty
// spot reaches what lies beneath, while a finger (the first one too) and the console's presses take
// it at once. Once shown, it takes the mouse as any widget does.
TEST_F(EventSystemTest, AHiddenTouchControlTakesFingersButNotTheMouse) {
    Input::Reset();
    Canvas& canvas = MakeCanvas("Hud");
    Button& beneath = MakeButton(canvas.GetSceneObject(), "Beneath", {.5f, .5f}, {600, 600});
    Heard heardBeneath;
    heardBeneath.Listen(beneath);
    SceneObject& hornObject = MakeRect(canvas.GetSceneObject(), "Horn", {.5f, .5f}, {100, 100}).GetSceneObject();
    Hold& horn = hornObject.AddComponent<Hold>();
    const TouchControl& control = hornObject.AddComponent<TouchControl>();
    const glm::vec2 at = CentreOf(horn);
    ASSERT_FALSE(control.Shown());

    EXPECT_EQ(events.MouseRaycast(at).handler, &beneath.GetSceneObject());
    EXPECT_EQ(Tap(at), &beneath.GetSceneObject()) << "the mouse clicks through the hidden horn";
    EXPECT_EQ(horn.downs, 0);
    EXPECT_EQ(heardBeneath.clicks, 1);

    // The input feed notes the finger before the event system routes it.
    Input::NoteTouch();
    EXPECT_EQ(events.PointerDown(1, at), &hornObject) << "the first finger takes the horn";
    events.PointerUp(1, at);
    EXPECT_EQ(horn.downs, 1);
    EXPECT_EQ(events.FreeFinger(), 1) << "the console presses with a finger";

    app.RunFrame();
    ASSERT_TRUE(control.Shown());
    events.PointerDown(EventSystem::kMouse, at);
    events.PointerUp(EventSystem::kMouse, at);
    EXPECT_EQ(horn.downs, 2) << "shown, it takes the mouse";
    EXPECT_EQ(heardBeneath.clicks, 1);
    Input::Reset();
}

TEST_F(EventSystemTest, TheTopmostWidgetUnderThePointerTakesIt) {
    Canvas& low = MakeCanvas("Low", 0);
    Canvas& high = MakeCanvas("High", 5);
    Canvas& later = MakeCanvas("Later", 0);  // enabled after Low: on top of it, under High
    Button& lowButton = MakeButton(low.GetSceneObject(), "LowButton", {.5f, .5f}, {400, 400});
    Button& first = MakeButton(later.GetSceneObject(), "First", {.5f, .5f}, {300, 300});
    Button& second = MakeButton(later.GetSceneObject(), "Second", {.5f, .5f}, {200, 200});  // later sibling: over First
    Button& child = MakeButton(first.GetSceneObject(), "Child", {0, 0}, {50, 50});           // child: over its parent
    Button& highButton = MakeButton(high.GetSceneObject(), "HighButton", {0, 0}, {100, 100});
    const glm::vec2 centre{640, 360};

    struct Case {
        const char* what;
        glm::vec2 point;
        const SceneObject* want;
    };
    const Case cases[] = {
        {"later sibling over the earlier one", centre, &second.GetSceneObject()},
        {"only the earlier sibling", {640 - 140, 360}, &first.GetSceneObject()},
        {"child over its parent", {640 - 150 + 10, 360 - 150 + 10}, &child.GetSceneObject()},
        {"later canvas over an earlier one", {640 + 190, 360}, &lowButton.GetSceneObject()},  // outside Later's buttons
        {"higher sort order first", {5, 5}, &highButton.GetSceneObject()},
        {"nothing there", {1270, 710}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(events.Raycast(c.point).handler, c.want);
        EXPECT_EQ(Tap(c.point), c.want);
    }
}

// The focus and every hovering mouse ask it each frame: once warmed it allocates nothing.
TEST_F(EventSystemTest, ARaycastAllocatesNothingOnceWarmed) {
    for (int order : {0, 5, 0, 3, 5, -1}) MakeButton(MakeCanvas("Canvas", order).GetSceneObject(), "Button", {.5f, .5f}, {100, 100});
    events.Raycast({640, 360});
    const long before = KorvanTest::Allocations();
    for (int i = 0; i < 100; ++i) events.Raycast({static_cast<float>(i * 12), 360});
    EXPECT_EQ(KorvanTest::Allocations() - before, 0);
}

// A screen opening mid-run (the ad's panel, the game-over screen) lists its canvas in room kept
// since the scene's first canvas.
TEST_F(EventSystemTest, CanvasesShownAfterTheFirstAllocateNothing) {
    MakeCanvas("First");
    std::vector<SceneObject*> screens;
    for (int i = 0; i < 20; ++i) {
        SceneObject& screen = MakeCanvas("Screen" + std::to_string(i), i % 3).GetSceneObject();
        screen.SetActive(false);
        screens.push_back(&screen);
    }
    const long before = KorvanTest::Allocations();
    for (SceneObject* screen : screens) screen->SetActive(true);
    EXPECT_EQ(KorvanTest::Allocations() - before, 0);
    EXPECT_EQ(Canvas::Live().size(), 21u);
}

TEST_F(EventSystemTest, AClickNeedsTheUpOverTheSameButtonAndALabelPassesItToItsButton) {
    Canvas& canvas = MakeCanvas("Menu");
    Button& play = MakeButton(canvas.GetSceneObject(), "Play", {.5f, .5f}, {300, 100});
    RectTransform& label = MakeRect(play.GetSceneObject(), "Label", {0, 0}, {0, 0});
    label.Stretch();
    label.GetSceneObject().AddComponent<Text>().SetText("Play");
    Heard heard;
    heard.Listen(play);

    EXPECT_EQ(events.Raycast({640, 360}).object, &label.GetSceneObject());
    EXPECT_EQ(Tap({640, 360}), &play.GetSceneObject());
    EXPECT_EQ(heard.downs, 1);
    EXPECT_EQ(heard.ups, 1);
    EXPECT_EQ(heard.clicks, 1);

    // Down on the button, up elsewhere: up but no click.
    EXPECT_EQ(events.PointerDown(0, {640, 360}), &play.GetSceneObject());
    EXPECT_TRUE(play.IsPressed());
    EXPECT_EQ(events.PointerUp(0, {10, 10}), nullptr);
    EXPECT_FALSE(play.IsPressed());
    EXPECT_EQ(heard.ups, 2);
    EXPECT_EQ(heard.clicks, 1);

    // Down elsewhere, up on the button: nothing at all.
    events.PointerDown(0, {10, 10});
    EXPECT_EQ(events.PointerUp(0, {640, 360}), nullptr);
    EXPECT_EQ(heard.downs, 2);
    EXPECT_EQ(heard.ups, 2);
}

TEST_F(EventSystemTest, NonInteractableWidgetsAndGroupsSwallowThePointerAndPassThroughGroupsLetItBy) {
    Canvas& canvas = MakeCanvas("Menu");
    Button& under = MakeButton(canvas.GetSceneObject(), "Under", {.5f, .5f}, {600, 600});
    RectTransform& panel = MakeRect(canvas.GetSceneObject(), "Panel", {.5f, .5f}, {400, 400});
    CanvasGroup& group = panel.GetSceneObject().AddComponent<CanvasGroup>();
    Button& over = MakeButton(panel.GetSceneObject(), "Over", {.5f, .5f}, {200, 200});
    Heard underHeard, overHeard;
    underHeard.Listen(under);
    overHeard.Listen(over);
    const glm::vec2 centre{640, 360};

    struct Case {
        const char* what;
        bool buttonInteractable, groupInteractable, groupBlocks, groupEnabled, overActive;
        const SceneObject* want;
    };
    const Case cases[] = {
        {"all open: the button on top", true, true, true, true, true, &over.GetSceneObject()},
        {"button not interactable: swallowed", false, true, true, true, true, nullptr},
        {"group not interactable: swallowed", true, false, true, true, true, nullptr},
        {"group lets the pointer through", true, true, false, true, true, &under.GetSceneObject()},
        {"a disabled group counts for nothing", true, false, false, false, true, &over.GetSceneObject()},
        {"inactive button: the pointer reaches beneath", true, true, true, true, false, &under.GetSceneObject()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        over.interactable = c.buttonInteractable;
        group.interactable = c.groupInteractable;
        group.blocksRaycasts = c.groupBlocks;
        group.SetEnabled(c.groupEnabled);
        over.GetSceneObject().SetActive(c.overActive);
        EXPECT_EQ(Tap(centre), c.want);
    }
    EXPECT_EQ(overHeard.downs, 2);
    EXPECT_EQ(overHeard.clicks, 2);
    EXPECT_EQ(underHeard.clicks, 2);
    // Swallowed taps reach neither button.
    EXPECT_EQ(underHeard.downs + overHeard.downs, 4);
}

TEST_F(EventSystemTest, EveryHandlerOnTheWidgetHearsItAndAGroupStopsPlainHandlersToo) {
    Canvas& canvas = MakeCanvas("Hud");
    Button& button = MakeButton(canvas.GetSceneObject(), "Horn", {.5f, .5f}, {200, 200});
    Hold& hold = button.GetSceneObject().AddComponent<Hold>();
    Heard heard;
    heard.Listen(button);
    EXPECT_EQ(Tap({640, 360}), &button.GetSceneObject());
    EXPECT_EQ(hold.downs, 1);
    EXPECT_EQ(hold.ups, 1);
    EXPECT_EQ(heard.clicks, 1);

    // A plain handler alone is a target too, and a group that is not interactable stops it.
    Hold& alone = MakeRect(canvas.GetSceneObject(), "Alone", {0, 0}, {100, 100}).GetSceneObject().AddComponent<Hold>();
    EXPECT_EQ(Tap({50, 50}), &alone.GetSceneObject());
    EXPECT_EQ(alone.downs, 1);
    canvas.GetSceneObject().AddComponent<CanvasGroup>().interactable = false;
    Tap({50, 50});
    Tap({640, 360});
    EXPECT_EQ(alone.downs, 1);
    EXPECT_EQ(hold.downs, 1);
}

TEST_F(EventSystemTest, AFullScreenBackdropOnAHigherCanvasBlocksTheGameBeneath) {
    Canvas& game = MakeCanvas("Hud");
    Button& pause = MakeButton(game.GetSceneObject(), "Pause", {0, 0}, {100, 100});
    Canvas& ad = MakeCanvas("AdPanel", 100);
    RectTransform& backdrop = MakeRect(ad.GetSceneObject(), "Backdrop", {0, 0}, {0, 0});
    backdrop.Stretch();
    backdrop.GetSceneObject().AddComponent<Image>();
    Heard heard;
    heard.Listen(pause);

    EXPECT_EQ(Tap({50, 50}), nullptr);
    EXPECT_EQ(events.Raycast({50, 50}).object, &backdrop.GetSceneObject());
    ad.GetSceneObject().SetActive(false);
    EXPECT_EQ(Tap({50, 50}), &pause.GetSceneObject());
    EXPECT_EQ(heard.downs, 1);
}

TEST_F(EventSystemTest, TwoPointersHoldTwoButtonsAndReleaseInAnyOrder) {
    Canvas& canvas = MakeCanvas("Hud");
    Button& horn = MakeButton(canvas.GetSceneObject(), "Horn", {1, 1}, {120, 120}, {-20, -20});
    Button& nitro = MakeButton(canvas.GetSceneObject(), "Nitro", {1, 1}, {120, 120}, {-160, -20});
    Heard hornHeard, nitroHeard;
    hornHeard.Listen(horn);
    nitroHeard.Listen(nitro);

    EXPECT_EQ(events.PointerDown(0, CentreOf(horn)), &horn.GetSceneObject());
    EXPECT_EQ(events.PointerDown(1, CentreOf(nitro)), &nitro.GetSceneObject());
    EXPECT_TRUE(horn.IsPressed());
    EXPECT_TRUE(nitro.IsPressed());
    EXPECT_EQ(events.PointerHolding(horn.GetSceneObject()), 0);
    EXPECT_EQ(events.PointerHolding(nitro.GetSceneObject()), 1);
    EXPECT_EQ(events.FreePointer(), 2);

    // Pointer 1 slides onto the horn before lifting: the nitro gets its up, nobody a click.
    EXPECT_EQ(events.PointerUp(1, CentreOf(horn)), nullptr);
    EXPECT_TRUE(horn.IsPressed());
    EXPECT_FALSE(nitro.IsPressed());
    EXPECT_EQ(hornHeard.ups, 0);
    EXPECT_EQ(nitroHeard.ups, 1);
    EXPECT_EQ(events.PointerUp(0, CentreOf(horn)), &horn.GetSceneObject());
    EXPECT_EQ(hornHeard.clicks, 1);
    EXPECT_EQ(nitroHeard.clicks, 0);

    // An up without a down, and pointers out of range, do nothing but the range gets a line.
    Korvan::Testing::LogCapture log;
    EXPECT_EQ(events.PointerUp(3, CentreOf(horn)), nullptr);
    EXPECT_EQ(events.PointerDown(EventSystem::kMaxPointers, CentreOf(horn)), nullptr);
    EXPECT_EQ(events.PointerDown(-1, CentreOf(horn)), nullptr);
    EXPECT_EQ(log.Errors().size(), 2u);
    EXPECT_EQ(hornHeard.downs, 1);
}

TEST_F(EventSystemTest, AWidgetDestroyedOrHiddenWhileHeldGetsNoUp) {
    Canvas& canvas = MakeCanvas("Hud");
    Button& doomed = MakeButton(canvas.GetSceneObject(), "Doomed", {.5f, .5f}, {200, 200});
    Button& hidden = MakeButton(canvas.GetSceneObject(), "Hidden", {0, 0}, {100, 100});
    Heard hiddenHeard;
    hiddenHeard.Listen(hidden);

    events.PointerDown(0, {640, 360});
    events.PointerDown(1, {50, 50});
    Destroy(doomed.GetSceneObject());
    hidden.GetSceneObject().SetActive(false);
    app.RunFrame();
    EXPECT_EQ(events.PointerUp(0, {640, 360}), nullptr);  // no use of the destroyed button (ASan watches)
    EXPECT_EQ(events.PointerUp(1, {50, 50}), nullptr);
    EXPECT_EQ(hiddenHeard.ups, 0);
    EXPECT_FALSE(hidden.IsPressed());
    EXPECT_FALSE(events.IsDown(0));
    EXPECT_FALSE(events.IsDown(1));
}

TEST_F(EventSystemTest, TurnedWidgetsTakeExactlyThePointersInsideTheirDrawnShape) {
    Canvas& canvas = MakeCanvas("Wheel");  // 1280x720: one canvas unit is one pixel
    // A square turned 45° is a diamond about its centre (300, 300), 70.7 px from it to each tip.
    Button& diamond = MakeButton(canvas.GetSceneObject(), "Diamond", {0, 0}, {100, 100}, {300, 300});
    diamond.GetSceneObject().GetComponent<RectTransform>()->pivot = {.5f, .5f};
    diamond.GetTransform().SetLocalEulerAngles({0, 0, 45});
    // A bar 400 x 200 about the screen's centre, a quarter turn counter-clockwise: it stands
    // 200 x 400, x 540..740, y 160..560. Its segment, 60 px square, sat 170 px right of the
    // centre; the bar carries it to 170 px above (640, 190), and its own 45° makes it a diamond.
    RectTransform& bar = MakeRect(canvas.GetSceneObject(), "Bar", {.5f, .5f}, {400, 200});
    bar.GetSceneObject().AddComponent<Image>();
    bar.GetTransform().SetLocalEulerAngles({0, 0, 90});
    RectTransform& segment = MakeRect(bar.GetSceneObject(), "Segment", {.5f, .5f}, {60, 60}, {170, 0});
    Button& segmentButton = segment.GetSceneObject().AddComponent<Button>();
    segment.GetTransform().SetLocalEulerAngles({0, 0, 45});
    // Its child, 20 px square about the segment's right edge, turns with both: the bar's quarter
    // turn and the segment's 45° put it 30 px up and to the left of (640, 190).
    Button& tip = MakeButton(segment.GetSceneObject(), "Tip", {1, .5f}, {20, 20});
    tip.GetSceneObject().GetComponent<RectTransform>()->pivot = {.5f, .5f};

    struct Case {
        const char* what;
        glm::vec2 point;
        const Behaviour* want;  // nullptr: nothing
    };
    const Case cases[] = {
        {"the diamond's centre", {300, 300}, &diamond},
        {"near its right tip", {368, 300}, &diamond},
        {"near its top tip", {300, 233}, &diamond},
        {"a corner of the square as laid out", {345, 345}, nullptr},
        {"beside a slanted edge", {340, 265}, nullptr},
        {"the bar, where it now stands", {600, 540}, &bar},
        {"the bar, where it lay before its turn", {820, 360}, nullptr},
        {"the segment where the bar carried it", {640, 190}, &segmentButton},
        {"the segment's right tip", {640 + 40, 190}, &segmentButton},
        {"a corner of the segment's square: the bar beneath", {640 + 27, 190 + 27}, &bar},
        {"the segment where it was laid out", {810, 360}, nullptr},
        {"the tip on the turned segment", {640 - 21.2f, 190 - 21.2f}, &tip},
        {"where the tip would be without the segment's own turn", {640, 160}, &segmentButton},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SceneObject* got = events.Raycast(c.point).object;
        EXPECT_EQ(got, c.want ? &c.want->GetSceneObject() : nullptr) << (got ? got->Name() : "nothing");
    }
    // A click goes where the segment is drawn, and is taken by it.
    Heard heard;
    heard.Listen(segmentButton);
    EXPECT_EQ(Tap(segment.ToScreen(segment.ScreenRect().Center())), &segment.GetSceneObject());
    EXPECT_EQ(heard.clicks, 1);
}

TEST_F(EventSystemTest, ScaledWidgetsTakeThePointersInsideTheirDrawnSizeAndNoneAtZero) {
    Canvas& canvas = MakeCanvas("Reveal");  // 1280x720: one canvas unit is one pixel
    // 200 px square about (640, 360), drawn at half its size: 100 px, 590..690.
    Button& half = MakeButton(canvas.GetSceneObject(), "Half", {.5f, .5f}, {200, 200});
    half.GetTransform().SetLocalScale({0.5f, 0.5f, 1.0f});
    Button& gone = MakeButton(canvas.GetSceneObject(), "Gone", {0, 0}, {200, 200}, {200, 200});
    gone.GetTransform().SetLocalScale({0.0f, 0.0f, 0.0f});
    struct Case {
        const char* what;
        glm::vec2 point;
        const Behaviour* want;
    };
    const Case cases[] = {
        {"the centre", {640, 360}, &half},
        {"inside the drawn half", {685, 360}, &half},
        {"inside the laid-out square only", {720, 360}, nullptr},
        {"a widget scaled to nothing", {200, 200}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SceneObject* got = events.Raycast(c.point).object;
        EXPECT_EQ(got, c.want ? &c.want->GetSceneObject() : nullptr) << (got ? got->Name() : "nothing");
    }
}

TEST_F(EventSystemTest, ATurnedSliderFollowsThePointerAlongItsDrawnTrack) {
    Canvas& canvas = MakeCanvas("Settings");
    // 400 px across the centre, a quarter turn counter-clockwise: its low end at the bottom, y 560.
    RectTransform& track = MakeRect(canvas.GetSceneObject(), "Volume", {.5f, .5f}, {400, 40});
    track.GetTransform().SetLocalEulerAngles({0, 0, 90});
    Slider& slider = track.GetSceneObject().AddComponent<Slider>();
    slider.SetRange(0, 10);
    std::vector<float> values;
    slider.onValueChanged.Connect([&](float v) { values.push_back(v); });
    events.PointerDown(0, {640, 460});
    events.PointerMove(0, {650, 260});  // across the track does not count
    events.PointerMove(0, {640, 0});
    events.PointerUp(0, {640, 0});
    EXPECT_EQ(values, (std::vector<float>{2.5f, 7.5f, 10.0f}));
}

TEST_F(EventSystemTest, ToggleFlipsOnClickAndSliderFollowsThePointer) {
    Canvas& canvas = MakeCanvas("Settings");
    Toggle& sound = MakeRect(canvas.GetSceneObject(), "Sound", {0, 0}, {100, 100}).GetSceneObject().AddComponent<Toggle>();
    Image& check = MakeRect(sound.GetSceneObject(), "Check", {.5f, .5f}, {50, 50}).GetSceneObject().AddComponent<Image>();
    sound.checkmark = &check;
    sound.SetIsOnWithoutNotify(true);
    std::vector<bool> seen;
    sound.onValueChanged.Connect([&](bool on) { seen.push_back(on); });
    EXPECT_TRUE(check.Enabled());
    EXPECT_EQ(Tap({50, 50}), &sound.GetSceneObject());
    EXPECT_FALSE(sound.IsOn());
    EXPECT_FALSE(check.Enabled());
    EXPECT_EQ(seen, (std::vector<bool>{false}));
    // A tap on the disabled checkmark still lands on the toggle.
    EXPECT_EQ(Tap({50, 50}), &sound.GetSceneObject());
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));

    RectTransform& track = MakeRect(canvas.GetSceneObject(), "Volume", {0, 1}, {400, 40});  // x 0..400 at the bottom
    Slider& slider = track.GetSceneObject().AddComponent<Slider>();
    slider.SetRange(0, 10);
    std::vector<float> values;
    slider.onValueChanged.Connect([&](float v) { values.push_back(v); });
    events.PointerDown(0, {100, 700});
    events.PointerMove(0, {300, 700});
    events.PointerMove(0, {900, 700});  // past the end: clamped
    events.PointerUp(0, {900, 700});
    EXPECT_EQ(values, (std::vector<float>{2.5f, 7.5f, 10.0f}));
}

TEST_F(EventSystemTest, APointerDragsTheJoystickFromItsCentreInsideTheCircleAndLettingGoCentresIt) {
    Canvas& canvas = MakeCanvas("Hud");
    RectTransform& area = MakeRect(canvas.GetSceneObject(), "JoystickView", {0, 1}, {200, 200}, {40, -40});  // centre (140, 580)
    OnScreenJoystick& stick = area.GetSceneObject().AddComponent<OnScreenJoystick>();
    Button& horn = MakeButton(canvas.GetSceneObject(), "Horn", {1, 1}, {100, 100});
    struct Case {
        glm::vec2 at, want;
    };
    const Case cases[] = {
        {{140, 580}, {0, 0}},
        {{190, 580}, {0.5f, 0}},        // half the radius right
        {{140, 480}, {0, 1}},           // up the screen is up the stick
        {{140, 680}, {0, -1}},
        {{440, 580}, {1, 0}},           // dragged far past the edge: held at the rim
        {{240, 480}, {0.70710677f, 0.70710677f}},  // a corner is on the circle, not full on both axes
    };
    EXPECT_EQ(events.PointerDown(0, {140, 580}), &area.GetSceneObject());
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y);
        events.PointerMove(0, c.at);
        EXPECT_NEAR(stick.Deflection().x, c.want.x, 1e-5f);
        EXPECT_NEAR(stick.Deflection().y, c.want.y, 1e-5f);
    }
    // A second finger on the horn leaves the stick where it is.
    events.PointerDown(1, CentreOf(horn));
    events.PointerMove(1, {0, 0});
    EXPECT_NEAR(stick.Deflection().x, 0.70710677f, 1e-5f);
    events.PointerUp(0, {240, 480});
    EXPECT_EQ(stick.Deflection(), glm::vec2(0.0f));
    EXPECT_TRUE(horn.IsPressed());
}

TEST_F(EventSystemTest, ACopiedPanelHasItsOwnWidgetsAndNoneOfTheOriginalsListeners) {
    SceneObject& panel = Templates::Create("Row");
    panel.AddComponent<Canvas>();
    Button& buy = MakeButton(panel, "Buy", {0, 0}, {100, 100});
    Toggle& toggle = MakeRect(panel, "Pick", {1, 0}, {100, 100}).GetSceneObject().AddComponent<Toggle>();
    toggle.checkmark = &MakeRect(toggle.GetSceneObject(), "Check", {.5f, .5f}, {10, 10}).GetSceneObject().AddComponent<Image>();
    int originalClicks = 0;
    buy.onClick.Connect([&] { ++originalClicks; });

    SceneObject& copy = Instantiate(panel, nullptr);
    Button* copiedBuy = copy.GetComponentInChildren<Button>();
    Toggle* copiedToggle = copy.GetComponentInChildren<Toggle>();
    ASSERT_TRUE(copiedBuy && copiedToggle);
    EXPECT_EQ(copiedToggle->checkmark->GetSceneObject().GetTransform().Parent(), &copiedToggle->GetTransform());
    int copyClicks = 0;
    copiedBuy->onClick.Connect([&] { ++copyClicks; });
    EXPECT_EQ(Tap({50, 50}), &copiedBuy->GetSceneObject());
    EXPECT_EQ(copyClicks, 1);
    EXPECT_EQ(originalClicks, 0);
    Tap({1230, 50});
    EXPECT_TRUE(copiedToggle->IsOn());
    EXPECT_TRUE(copiedToggle->checkmark->Enabled());
    EXPECT_FALSE(toggle.IsOn());
}

TEST_F(EventSystemTest, ASecondEventSystemRemovesItselfAndTheFirstOutlivesSceneLoads) {
    app.Scenes().Register(1, "One", [](Scene&) {});
    SceneObject& extra = CreateObject("Extra");
    extra.AddComponent<EventSystem>();
    app.RunFrame();
    EXPECT_TRUE(app.Scenes().FindObjects("Extra").empty());
    EXPECT_EQ(&EventSystem::Current(), &events);
    app.Scenes().LoadScene(1);
    app.RunFrame();
    EXPECT_EQ(&EventSystem::Current(), &events);
}

}
