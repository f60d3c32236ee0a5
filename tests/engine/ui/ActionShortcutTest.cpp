/*
 * Plays key presses through a fake back end and checks what an ActionShortcut makes of them:
 * presses and clicks on the button it sits on, or a target shown and hidden. Frame sets one key in
 * the back end's DeviceInput and then runs one application frame, so a press and its release take
 * two calls. The fixture counts what the button's three signals send, and the tests on that button
 * compare the counts with what the keys should have caused.
 */
#include "engine/app/Application.h"
#include "engine/app/DeviceActions.h"
#include "engine/app/DeviceInput.h"
#include "engine/app/IBackend.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/ActionShortcut.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

#include <gtest/gtest.h>

#include <memory>

namespace Korvan::Engine {
namespace {

// Shows its target when Escape is pressed, as the HUD opens the pause menu.
class Opener final : public BehaviourOf<Opener> {
public:
    static void Fields(auto&) {}
    void Update() override {
        if (Application::Current()->Backend().Devices().Pressed(DeviceAction::Cancel)) target->SetActive(true);
    }
    SceneObject* target = nullptr;
};

// A headless back end whose keys the test presses.
class KeysBackend final : public IBackend {
public:
    // Nothing to poll: Frame writes devices before it runs the application.
    void PollInput() override {}
    float FrameSeconds() override { return 1.0f / 60.0f; }
    const DeviceInput& Devices() const override { return devices; }
    DeviceInput devices;
};

class ActionShortcutTest : public ::testing::Test {
protected:
    ActionShortcutTest() {
        Screen::Reset();
        auto backend = std::make_unique<KeysBackend>();
        // Taken before the move below: the application will own the back end, so keys is valid
        // only as long as app is.
        keys = backend.get();
        ApplicationOptions options;
        options.backend = std::move(backend);
        app = std::make_unique<Application>(std::move(options));
        canvas = &CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        button = &MakeButton("Pause", {1, 0});
        button->onPointerDown.Connect([this] { ++downs; });
        button->onPointerUp.Connect([this] { ++ups; });
        button->onClick.Connect([this] { ++clicks; });
        // Two keys of one action, as the game's pause has.
        button->GetSceneObject().AddComponent<ActionShortcut>(DeviceActions::Register("TestPause", {{Key::Escape, Key::P}, {}, {}}));
    }
    ~ActionShortcutTest() override {
        // The application goes first, so its scene objects are gone before the templates and the
        // screen state are reset.
        app.reset();
        Templates::Clear();
        Screen::Reset();
    }

    Button& MakeButton(const char* name, glm::vec2 anchor) {
        SceneObject& object = CreateObject(name, &canvas->GetTransform());
        object.AddComponent<RectTransform>().Place(anchor, {100, 100});
        object.AddComponent<Image>();
        return object.AddComponent<Button>();
    }

    // One frame with the key down or up, as the window polls it.
    void Frame(Key key, bool down) {
        // BeginFrame comes before SetKey so that the change belongs to the frame about to run.
        // Keys not named keep the state earlier calls gave them.
        keys->devices.BeginFrame();
        keys->devices.SetKey(key, down);
        app->RunFrame();
    }

    KeysBackend* keys = nullptr;
    std::unique_ptr<Application> app;
    SceneObject* canvas = nullptr;
    Button* button = nullptr;
    int downs = 0, ups = 0, clicks = 0;
};

TEST_F(ActionShortcutTest, HoldingTheKeyHoldsTheWidgetAndLettingGoClicksIt) {
    Frame(Key::Escape, true);
    EXPECT_EQ(downs, 1);
    EXPECT_TRUE(button->IsPressed());
    Frame(Key::Escape, true);
    Frame(Key::P, true);  // a second key of the same action while held: still one press
    EXPECT_EQ(downs, 1);
    // P is still down here. The counts are read after both keys are up, so the test leaves open
    // which release ends the press.
    Frame(Key::Escape, false);
    Frame(Key::P, false);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->IsPressed());
}

TEST_F(ActionShortcutTest, AWidgetThatAPointerCouldNotReachIgnoresTheKey) {
    struct Case {
        const char* what;
        std::function<void()> block;
    };
    // The blocks run one at a time in the loop, not here. The panel is created after the button
    // under the same canvas, so it lies on top.
    const Case cases[] = {
        {"a panel over it", [this] {
             SceneObject& panel = CreateObject("Panel", &canvas->GetTransform());
             panel.AddComponent<RectTransform>().Stretch();
             panel.AddComponent<Image>();
         }},
        {"not interactable", [this] { button->interactable = false; }},
        {"hidden", [this] { button->GetSceneObject().SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.block();
        Frame(Key::Escape, true);
        Frame(Key::Escape, false);
        // The counts only grow, so a zero sum means that none of the three signals has fired in
        // this case or an earlier one.
        EXPECT_EQ(downs + ups + clicks, 0);
        // Undo for the next case.
        for (SceneObject* panel : app->Scenes().FindObjects("Panel")) Destroy(*panel);
        button->interactable = true;
        button->GetSceneObject().SetActive(true);
        app->RunFrame();
    }
}

TEST_F(ActionShortcutTest, HiddenWhileHeldItLetsGoWithoutAClick) {
    Frame(Key::Escape, true);
    // Hiding sends the up at once, with no frame in between. The key is still down when the button
    // returns, and its release must add neither a second up nor a click.
    button->GetSceneObject().SetActive(false);
    EXPECT_EQ(ups, 1);
    button->GetSceneObject().SetActive(true);
    Frame(Key::Escape, false);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(ups, 1);
}

TEST_F(ActionShortcutTest, ATogglingShortcutShowsAndHidesItsTarget) {
    SceneObject& counter = CreateObject("FrameCounter", &canvas->GetTransform());
    // The shortcut sits on the canvas and not on its target, as a shortcut on a hidden object
    // ignores its key and could not show it again.
    canvas->AddComponent<ActionShortcut>(DeviceActions::Register("TestToggle", {{Key::F3}, {}, {}}), &counter);
    Frame(Key::F3, true);
    EXPECT_FALSE(counter.ActiveSelf());
    Frame(Key::F3, true);
    EXPECT_FALSE(counter.ActiveSelf()) << "once per press";
    Frame(Key::F3, false);
    Frame(Key::F3, true);
    EXPECT_TRUE(counter.ActiveSelf());
}
// Esc that opens a menu does not also work the menu's own Esc button.
TEST_F(ActionShortcutTest, APressInTheFrameThatShowedItIsNotItsOwn) {
    Opener& opener = CreateObject("Hud", &canvas->GetTransform()).AddComponent<Opener>();
    SceneObject& menu = CreateObject("Menu", &canvas->GetTransform());
    menu.AddComponent<RectTransform>().Stretch();
    SceneObject& back = CreateObject("Back", &menu.GetTransform());
    back.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {100, 100});
    back.AddComponent<Image>();
    int backs = 0;
    back.AddComponent<Button>().onClick.Connect([&backs] { ++backs; });
    back.AddComponent<ActionShortcut>(DeviceAction::Cancel);
    menu.SetActive(false);
    opener.target = &menu;
    // Escape still counts as pressed in this frame after the Opener has shown the menu, so Back's
    // shortcut could take the same press.
    Frame(Key::Escape, true);
    ASSERT_TRUE(menu.ActiveSelf());
    Frame(Key::Escape, false);
    EXPECT_EQ(backs, 0) << "the press that opened the menu";
    // The Opener hears this press too, but the menu is already active, so only Back responds to
    // it.
    Frame(Key::Escape, true);
    Frame(Key::Escape, false);
    EXPECT_EQ(backs, 1) << "the next press is the menu's";
}

}
}
