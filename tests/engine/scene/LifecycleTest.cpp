#include "ScenePrelude.h"

namespace Korvan::Engine::Testing {

using LifecycleTest = SceneTest;

TEST_F(LifecycleTest, HooksRunInOrderOverAnObjectsLife) {
    SceneObject& object = CreateObject("A");
    Probe& probe = object.AddComponent<Probe>();
    EXPECT_EQ(Calls(), (Calls_t{"A:Awake", "A:OnEnable"}));
    app.RunFrames(2);
    EXPECT_EQ(Calls(), (Calls_t{"A:Awake", "A:OnEnable", "A:Start", "A:Update", "A:Update"}));

    Calls().clear();
    object.SetActive(false);
    app.RunFrame();
    object.SetActive(true);
    app.RunFrame();
    EXPECT_EQ(Calls(), (Calls_t{"A:OnDisable", "A:OnEnable", "A:Update"}));  // Start and Awake only once

    Calls().clear();
    probe.SetEnabled(false);
    app.RunFrame();
    EXPECT_EQ(Calls(), (Calls_t{"A:OnDisable"}));

    Calls().clear();
    probe.SetEnabled(true);
    Destroy(object);
    EXPECT_TRUE(object.IsDestroyed());
    EXPECT_EQ(Calls(), (Calls_t{"A:OnEnable"}));  // destroy waits for the end of the frame
    app.RunFrame();
    EXPECT_EQ(Calls(), (Calls_t{"A:OnEnable", "A:Update", "A:OnDisable", "A:OnDestroy"}));
    EXPECT_TRUE(app.Scenes().ActiveScene().RootObjects().empty());
    EXPECT_EQ(app.Scenes().BehaviourCount(), 0u);
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnFirstActivationAndDisabledBehaviourStillAwakes) {
    SceneObject& parent = CreateObject("P");
    parent.SetActive(false);
    SceneObject& child = CreateObject("C", &parent.GetTransform());
    child.AddComponent<Probe>();
    Probe& off = child.AddComponent<Probe>("off");
    off.SetEnabled(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    app.RunFrame();
    EXPECT_TRUE(Calls().empty());

    parent.SetActive(true);
    EXPECT_EQ(Calls(), (Calls_t{"C:Awake", "C:OnEnable", "off:Awake"}));
    app.RunFrame();
    EXPECT_EQ(off.updates, 0);
    EXPECT_FALSE(off.IsActiveAndEnabled());
}

TEST_F(LifecycleTest, ActivationWalksTheHierarchyParentFirst) {
    SceneObject& root = CreateObject("R");
    SceneObject& a = CreateObject("A", &root.GetTransform());
    SceneObject& a1 = CreateObject("A1", &a.GetTransform());
    SceneObject& b = CreateObject("B", &root.GetTransform());
    for (SceneObject* o : {&root, &a, &a1, &b}) o->AddComponent<Probe>();
    Calls().clear();
    root.SetActive(false);
    EXPECT_EQ(Calls(), (Calls_t{"R:OnDisable", "A:OnDisable", "A1:OnDisable", "B:OnDisable"}));
    Calls().clear();
    a.SetActive(false);  // already inactive in the hierarchy: nothing changes
    EXPECT_TRUE(Calls().empty());
    root.SetActive(true);
    EXPECT_EQ(Calls(), (Calls_t{"R:OnEnable", "B:OnEnable"}));
}

TEST_F(LifecycleTest, DestroyRunsChildrenFirstAndOnlyOnce) {
    SceneObject& root = CreateObject("R");
    SceneObject& child = CreateObject("C", &root.GetTransform());
    root.AddComponent<Probe>();
    child.AddComponent<Probe>();
    Calls().clear();
    Destroy(child);  // also destroyed with its parent: must not run twice or touch freed memory
    Destroy(root);
    Destroy(root);
    app.RunFrame();
    EXPECT_EQ(Calls(), (Calls_t{"R:Start", "C:Start", "R:Update", "C:Update", "C:OnDisable", "C:OnDestroy",
                                "R:OnDisable", "R:OnDestroy"}));
    EXPECT_EQ(app.Scenes().ActiveScene().ObjectCount(), 0u);
}

TEST_F(LifecycleTest, NeverActiveObjectGetsNoOnDestroy) {
    SceneObject& object = CreateObject("A");
    object.SetActive(false);
    object.AddComponent<Probe>();
    Destroy(object);
    app.RunFrame();
    EXPECT_TRUE(Calls().empty());
}

// The rule: a pass runs the behaviours that existed when it began; a behaviour added during a
// pass gets Start right before its first FixedUpdate or Update in a later pass.
TEST_F(LifecycleTest, BehavioursMadeDuringAFrameStartBeforeTheirFirstUpdate) {
    SceneObject& spawner = CreateObject("S");
    Probe& s = spawner.AddComponent<Probe>();
    Probe* spawned = nullptr;
    Probe* spawnedInFixed = nullptr;
    s.onUpdate = [&](Probe&) {
        if (!spawned) spawned = &CreateObject("U").AddComponent<Probe>();
    };
    s.onFixed = [&](Probe&) {
        if (!spawnedInFixed) spawnedInFixed = &CreateObject("F").AddComponent<Probe>();
    };
    Calls().clear();
    app.RunFrame();
    ASSERT_TRUE(spawned && spawnedInFixed);
    // F came in the fixed pass, so this frame's Update pass runs it; U came in the Update pass.
    EXPECT_EQ(Calls(), (Calls_t{"S:Start", "F:Awake", "F:OnEnable", "S:Update", "U:Awake", "U:OnEnable",
                                "F:Start", "F:Update"}));
    Calls().clear();
    app.RunFrame();
    // U starts in the next fixed pass, before its first FixedUpdate.
    EXPECT_EQ(Calls(), (Calls_t{"U:Start", "S:Update", "F:Update", "U:Update"}));
}

namespace {
// Overrides no per-frame hook, as a renderer or a collider: the passes learn to pass it by.
class StartOnly final : public BehaviourOf<StartOnly> {
public:
    static void Fields(auto&) {}
    void Start() override { Calls().push_back(GetSceneObject().Name() + ":Start"); }
};
}  // namespace

// The passes skip a behaviour that keeps the base hooks; the skip must stay with that behaviour
// when others around it go and the list closes up, and a new one still gets its Start.
TEST_F(LifecycleTest, BehavioursWithoutFrameHooksStartOnceAndTheirSkipsStayWithThem) {
    SceneObject& first = CreateObject("Q");
    first.AddComponent<StartOnly>();
    Probe& a = CreateObject("A").AddComponent<Probe>();
    CreateObject("S").AddComponent<StartOnly>();
    Probe& b = CreateObject("B").AddComponent<Probe>();
    app.RunFrames(2);
    EXPECT_EQ(a.updates, 2);
    EXPECT_EQ(b.updates, 2);
    EXPECT_EQ(a.fixedUpdates, 2);
    EXPECT_EQ(b.fixedUpdates, 2);

    Destroy(first);
    app.RunFrame();
    Calls().clear();
    CreateObject("T").AddComponent<StartOnly>();
    app.RunFrames(3);
    EXPECT_EQ(a.updates, 6);
    EXPECT_EQ(b.updates, 6);
    EXPECT_EQ(a.fixedUpdates, 6);
    EXPECT_EQ(b.fixedUpdates, 6);
    EXPECT_EQ(Calls(), (Calls_t{"T:Start", "A:Update", "B:Update", "A:Update", "B:Update", "A:Update", "B:Update"}));
}

// The passes visit what was on when their order was made; one switched on by an earlier hook
// of the same pass still runs in that pass, and one switched off no longer does.
TEST_F(LifecycleTest, ABehaviourSwitchedOnDuringAPassRunsLaterInThatPass) {
    Probe& a = CreateObject("A").AddComponent<Probe>();
    SceneObject& b = CreateObject("B");
    b.SetActive(false);
    Probe& late = b.AddComponent<Probe>();
    Probe& c = CreateObject("C").AddComponent<Probe>();
    app.RunFrames(2);
    a.onUpdate = [&](Probe& self) {
        if (self.updates == 3) b.SetActive(true);
        if (self.updates == 4) c.GetSceneObject().SetActive(false);
    };
    Calls().clear();
    app.RunFrame();
    EXPECT_EQ(Calls(), (Calls_t{"A:Update", "B:Awake", "B:OnEnable", "B:Start", "B:Update", "C:Update"}));
    EXPECT_EQ(late.fixedUpdates, 0);
    Calls().clear();
    app.RunFrame();
    EXPECT_EQ(Calls(), (Calls_t{"A:Update", "C:OnDisable", "B:Update"}));
    EXPECT_EQ(late.fixedUpdates, 1);
    EXPECT_EQ(c.updates, 3);
}

TEST_F(LifecycleTest, DeactivatingOthersDuringUpdateIsSafe) {
    std::vector<Probe*> probes;
    for (int i = 0; i < 4; ++i) probes.push_back(&CreateObject("O" + std::to_string(i)).AddComponent<Probe>());
    probes[0]->onUpdate = [&](Probe& self) {
        if (self.updates == 1) {
            probes[1]->GetSceneObject().SetActive(false);
            Destroy(probes[2]->GetSceneObject());
        }
        CreateObject("New").AddComponent<Probe>();
    };
    app.RunFrames(3);
    EXPECT_EQ(probes[1]->updates, 0);
    EXPECT_EQ(probes[3]->updates, 3);
    EXPECT_EQ(app.Scenes().ActiveScene().Find("O2").size(), 0u);
    EXPECT_EQ(app.Scenes().ActiveScene().Find("New").size(), 3u);
}

namespace {
struct Other : BehaviourOf<Other> {
    static void Fields(auto&) {}
};
}

TEST_F(LifecycleTest, ComponentsAreFoundOnTheObjectAndBelowIt) {
    SceneObject& root = CreateObject("R");
    SceneObject& hidden = CreateObject("Hidden", &root.GetTransform());
    SceneObject& shown = CreateObject("Shown", &root.GetTransform());
    Probe& inHidden = hidden.AddComponent<Probe>();
    Probe& inShown = shown.AddComponent<Probe>();
    hidden.SetActive(false);
    EXPECT_EQ(root.GetComponent<Probe>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Probe>(), &inShown);
    EXPECT_EQ(root.GetComponentInChildren<Probe>(true), &inHidden);
    EXPECT_EQ(root.GetComponentInChildren<Other>(true), nullptr);
    Probe& own = root.AddComponent<Probe>();
    root.AddComponent<Other>();
    root.AddComponent<Probe>();
    EXPECT_EQ(root.GetComponentInChildren<Probe>(), &own);
    std::vector<Probe*> all;
    root.GetComponents(all);
    EXPECT_EQ(all.size(), 2u);
    EXPECT_STREQ(own.TypeName(), "Probe");
}

TEST_F(LifecycleTest, LayersOutsideTheRangeAreRefused) {
    SceneObject& object = CreateObject("A");
    object.SetLayer(7);
    std::vector<std::string> lines;
    Log::SetListener([&](Log::Level, std::string_view line) { lines.emplace_back(line); });
    object.SetLayer(32);
    object.SetLayer(-1);
    Log::SetListener(nullptr);
    EXPECT_EQ(object.Layer(), 7);
    EXPECT_EQ(lines.size(), 2u);
}

}

namespace Korvan::Engine::Testing {

TEST_F(LifecycleTest, AThrowingHookIsLoggedAndTheFrameGoesOn) {
    Probe& faulty = CreateObject("Faulty").AddComponent<Probe>();
    Probe& next = CreateObject("Next").AddComponent<Probe>();
    faulty.onUpdate = [](Probe&) { throw std::invalid_argument("MobileAds not created"); };
    std::vector<std::string> errors;
    Log::SetListener([&](Log::Level level, std::string_view line) {
        if (level == Log::Level::Error) errors.emplace_back(line);
    });
    app.RunFrames(2);
    Log::SetListener(nullptr);
    EXPECT_EQ(next.updates, 2);
    EXPECT_EQ(faulty.updates, 2);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "Update of Probe on Faulty threw: MobileAds not created");
}

}
