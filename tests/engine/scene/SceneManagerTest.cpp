/*
 * Checks scene loading, objects kept across loads and lookup by path. A load request is noted at
 * first; the swap happens at the end of a frame, where the old scene's objects are destroyed, the
 * new scene's build callback runs and then its objects wake. Routines wait on the AsyncOperation
 * of a request and see it done in the frame after the swap. Several cases compare whole lists of
 * hook calls, so the place of each frame and each Calls().clear() matters.
 */
#include "ScenePrelude.h"

#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"

namespace Korvan::Engine::Testing {

namespace {
// Logs 0 for a request still open and then the number of the frame that saw it done, so {0, 3}
// means asked, then resumed in frame 3.
Routine LoadLater(SceneManager& scenes, int index, std::vector<std::int64_t>& log) {
    AsyncOperation op = scenes.LoadSceneAsync(index);
    log.push_back(op.IsDone());
    co_await op;
    log.push_back(Time::FrameCount());
}
}

using SceneManagerTest = SceneTest;

TEST_F(SceneManagerTest, LoadReplacesTheSceneBetweenFramesAndKeepsPersistentObjects) {
    auto& scenes = app.Scenes();
    scenes.Register(1, "Menu", [](Scene&) { CreateObject("MenuRoot").AddComponent<Probe>(); });
    scenes.Register(2, "Game", [](Scene& scene) {
        SceneObject& root = CreateObject("GameRoot");
        root.AddComponent<Probe>();
        // Nothing wakes while the build runs.
        EXPECT_TRUE(Calls().empty() || Calls().back() != "GameRoot:Awake");
        // The new scene is already the active one during its build, so CreateObject needs no scene
        // argument.
        EXPECT_EQ(&scene, &SceneManager::Instance().ActiveScene());
    });
    scenes.LoadScene(1);
    EXPECT_EQ(scenes.ActiveScene().Index(), -1);  // asked now, done at the end of the frame
    app.RunFrame();
    EXPECT_EQ(scenes.ActiveScene().Name(), "Menu");

    SceneObject& keeper = CreateObject("Storage");
    keeper.AddComponent<Probe>();
    DontDestroyOnLoad(keeper);
    EXPECT_EQ(keeper.GetScene(), &scenes.PersistentScene());
    Calls().clear();

    scenes.LoadScene(2);
    app.RunFrame();
    EXPECT_EQ(scenes.ActiveScene().Name(), "Game");
    EXPECT_EQ(scenes.ActiveScene().Index(), 2);
    // The old scene still gets its whole frame, Start and Update included, before it is taken down
    // and the new one wakes. Storage gets no OnDisable, as the swap leaves kept objects alone.
    EXPECT_EQ(Calls(), (Calls_t{"MenuRoot:Start", "Storage:Start", "MenuRoot:Update", "Storage:Update",
                                "MenuRoot:OnDisable", "MenuRoot:OnDestroy", "GameRoot:Awake", "GameRoot:OnEnable"}));
    EXPECT_TRUE(scenes.FindObjects("MenuRoot").empty());
    EXPECT_EQ(scenes.FindObjects("Storage").size(), 1u);
    EXPECT_EQ(scenes.LoadCount(), 2);

    Calls().clear();
    app.RunFrame();
    // GameRoot's Start comes in the fixed pass, ahead of the Update pass, so it stands before
    // Storage's Update.
    EXPECT_EQ(Calls(), (Calls_t{"GameRoot:Start", "Storage:Update", "GameRoot:Update"}));
}

TEST_F(SceneManagerTest, AsyncLoadFinishesAtTheEndOfTheNextFrame) {
    auto& scenes = app.Scenes();
    scenes.Register(0, "Loading", [](Scene&) { CreateObject("Changer").AddComponent<Probe>(); });
    scenes.Register(1, "Menu", [](Scene&) { CreateObject("MenuRoot"); });
    scenes.LoadScene(0);
    app.RunFrame();
    // The loading scene's routine asks for the menu in the background and waits for it.
    Probe& changer = *scenes.FindObjects("Changer")[0]->GetComponent<Probe>();
    SceneObject& keeper = CreateObject("Keeper");
    Probe& keeperProbe = keeper.AddComponent<Probe>();
    DontDestroyOnLoad(keeper);
    std::vector<std::int64_t> log;
    changer.StartRoutine(LoadLater(scenes, 1, log));
    std::vector<std::int64_t> keeperLog;
    keeperProbe.StartRoutine(LoadLater(scenes, 1, keeperLog));
    EXPECT_EQ(log, (std::vector<std::int64_t>{0}));

    // Asked between frames 1 and 2: frame 2 runs in the loading scene, which is replaced at its end.
    app.RunFrame();
    EXPECT_EQ(scenes.ActiveScene().Name(), "Menu");
    // The swap comes after the frame's routine step, so the routine can see it done in frame 3 at
    // the earliest.
    EXPECT_EQ(keeperLog.size(), 1u);
    app.RunFrame();
    // The changer went with its scene; the kept object's routine saw the load done.
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(keeperLog, (std::vector<std::int64_t>{0, 3}));

    // Asked inside a frame, it spans the whole next frame.
    keeperLog.clear();
    // LoadLater logs before its first wait, so the list is filled at once and later updates ask
    // for no second load.
    keeperProbe.onUpdate = [&](Probe& p) {
        if (keeperLog.empty()) p.StartRoutine(LoadLater(scenes, 0, keeperLog));
    };
    app.RunFrame();  // frame 4 asks
    EXPECT_EQ(scenes.ActiveScene().Name(), "Menu");
    app.RunFrame();  // frame 5 loads at its end
    EXPECT_EQ(scenes.ActiveScene().Name(), "Loading");
    app.RunFrame();
    EXPECT_EQ(keeperLog, (std::vector<std::int64_t>{0, 6}));
}

TEST_F(SceneManagerTest, AnObjectKeptWhileTheSceneIsBuiltWakesAtOnceAndSurvives) {
    Load(1, [](Scene&) {
        CreateObject("Before").AddComponent<Probe>();
        SceneObject& keeper = CreateObject("Keeper");
        keeper.AddComponent<Probe>();
        DontDestroyOnLoad(keeper);
        CreateObject("After").AddComponent<Probe>();
    });
    // The move to the persistent scene wakes Keeper during the build; Before, though made earlier,
    // waits until the build is over.
    EXPECT_EQ(Calls(), (Calls_t{"Keeper:Awake", "Keeper:OnEnable", "Before:Awake", "Before:OnEnable", "After:Awake",
                                "After:OnEnable"}));
    app.Scenes().Register(2, "Next", nullptr);
    app.Scenes().LoadScene(2);
    app.RunFrame();
    EXPECT_EQ(app.Scenes().FindObjects("Keeper").size(), 1u);
    EXPECT_TRUE(app.Scenes().FindObjects("Before").empty());
}

TEST_F(SceneManagerTest, AnObjectThatKeepsItselfFromAwakeDoesNotMakeTheNextRootMissItsAwake) {
    // As the service proxies of a loading scene do: each moves its own object out of the scene.
    Load(1, [](Scene&) {
        for (const char* name : {"First", "Second", "Third"}) {
            // The hook can be set after AddComponent because nothing wakes during the build. Once
            // First leaves the list of roots, Second takes its place, so a walk that simply went
            // on to the next position would pass over Second.
            CreateObject(name).AddComponent<Probe>().onAwake = [](Probe& self) { DontDestroyOnLoad(self.GetSceneObject()); };
        }
        CreateObject("Plain").AddComponent<Probe>();
    });
    EXPECT_EQ(Calls(), (Calls_t{"First:Awake", "First:OnEnable", "Second:Awake", "Second:OnEnable", "Third:Awake",
                                "Third:OnEnable", "Plain:Awake", "Plain:OnEnable"}));
    for (const char* name : {"First", "Second", "Third"}) {
        EXPECT_EQ(app.Scenes().FindObjects(name).front()->GetScene(), &app.Scenes().PersistentScene()) << name;
    }
}

TEST_F(SceneManagerTest, UnknownScenesAreRefusedAndTheLatestRequestWins) {
    auto& scenes = app.Scenes();
    scenes.Register(1, "Menu", nullptr);
    scenes.Register(2, "Game", nullptr);
    std::vector<std::string> errors;
    Log::SetListener([&](Log::Level level, std::string_view line) {
        if (level == Log::Level::Error) errors.emplace_back(line);
    });
    scenes.LoadScene(7);
    // A refused request returns an operation that is already done, so a routine awaiting it would
    // not hang.
    EXPECT_TRUE(scenes.LoadSceneAsync(8).IsDone());
    Log::SetListener(nullptr);
    EXPECT_EQ(errors.size(), 2u);
    AsyncOperation superseded = scenes.LoadSceneAsync(1);
    scenes.LoadScene(2);
    app.RunFrame();
    EXPECT_EQ(scenes.ActiveScene().Name(), "Game");
    // Two requests, one load: the later one replaced the first before the frame ended.
    EXPECT_EQ(scenes.LoadCount(), 1);
    EXPECT_TRUE(superseded.IsDone());  // nobody waits forever on it
    EXPECT_EQ(scenes.SceneName(1), "Menu");
    EXPECT_EQ(scenes.SceneName(5), "");
}

// A path matches when its names equal the last names of an object's full path, with none left out:
// Panel/Continue fits Canvas/Panel/Continue, Canvas/Continue does not.
TEST_F(SceneManagerTest, FindMatchesPathEndingsAndListsEveryMatch) {
    SceneObject& a = CreateObject("Canvas");
    SceneObject& b = CreateObject("Panel", &a.GetTransform());
    SceneObject& c = CreateObject("Continue", &b.GetTransform());
    SceneObject& d = CreateObject("Other");
    SceneObject& e = CreateObject("Continue", &d.GetTransform());
    // Inactive objects must be found too.
    e.SetActive(false);
    const Scene& scene = app.Scenes().ActiveScene();
    struct Case { const char* path; std::vector<SceneObject*> want; };
    const Case cases[] = {
        {"Continue", {&c, &e}},
        {"Panel/Continue", {&c}},
        {"Canvas/Panel/Continue", {&c}},
        {"/Other/Continue/", {&e}},
        {"Canvas/Continue", {}},
        {"Nothing", {}},
        {"", {}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.path);
        EXPECT_EQ(scene.Find(k.path), k.want);
    }
    EXPECT_EQ(c.Path(), "Canvas/Panel/Continue");
}

TEST_F(SceneManagerTest, OnlyRootsAreKeptAcrossLoadsAndTheApplicationEndDestroysEverything) {
    SceneObject& root = CreateObject("Root");
    SceneObject& child = CreateObject("Child", &root.GetTransform());
    // Child has a parent, so the call leaves it in the active scene.
    DontDestroyOnLoad(child);
    EXPECT_EQ(child.GetScene(), &app.Scenes().ActiveScene());
    {
        // The newest application becomes the current one, so CreateObject works on it until the
        // block ends.
        Application other{ApplicationOptions{.fps = 50}};
        SceneObject& kept = CreateObject("Kept");
        kept.AddComponent<Probe>();
        DontDestroyOnLoad(kept);
        EXPECT_EQ(&SceneManager::Instance(), &other.Scenes());
        // Cleared as the last step of the block, so the list holds just what the application's
        // destructor causes.
        Calls().clear();
    }
    EXPECT_EQ(Calls(), (Calls_t{"Kept:OnDisable", "Kept:OnDestroy"}));
    EXPECT_EQ(&SceneManager::Instance(), &app.Scenes());
    EXPECT_EQ(Application::Current(), &app);
}

}
