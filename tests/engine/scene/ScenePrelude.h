#pragma once
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/BehaviourOf.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Korvan::Engine::Testing {

// The hooks every Probe saw, as "name:Hook", in call order.
inline std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// Records its hooks; optional actions let a test act from inside a hook.
class Probe : public BehaviourOf<Probe> {
public:
    explicit Probe(std::string tag = "") : tag(std::move(tag)) {}

    static void Fields(auto& field) {
        field(&Self::tag, "tag");
        field(&Self::recordFixed);
        field(&Self::onAwake);
        field(&Self::onEnable);
        field(&Self::onStart);
        field(&Self::onUpdate);
        field(&Self::onFixed);
    }

    void Awake() override { Record("Awake", onAwake); }
    void OnEnable() override { Record("OnEnable", onEnable); }
    void Start() override { Record("Start", onStart); }
    void Update() override {
        ++updates;
        Record("Update", onUpdate);
    }
    void FixedUpdate() override {
        ++fixedUpdates;
        if (recordFixed) Record("FixedUpdate", onFixed);
        else if (onFixed) onFixed(*this);
    }
    void OnDisable() override { Record("OnDisable", nullptr); }
    void OnDestroy() override { Record("OnDestroy", nullptr); }

    std::string tag;
    int updates = 0;
    int fixedUpdates = 0;
    bool recordFixed = false;
    std::function<void(Probe&)> onAwake, onEnable, onStart, onUpdate, onFixed;

private:
    void Record(const char* hook, const std::function<void(Probe&)>& action) {
        Calls().push_back((tag.empty() ? GetSceneObject().Name() : tag) + ":" + hook);
        if (action) action(*this);
    }
};

// A headless application per test; templates and the call log start empty.
class SceneTest : public ::testing::Test {
protected:
    SceneTest() { Calls().clear(); }
    ~SceneTest() override { Templates::Clear(); }

    // Registers scene index with build and loads it now (one frame).
    void Load(int index, std::function<void(Scene&)> build) {
        app.Scenes().Register(index, "Scene" + std::to_string(index), std::move(build));
        app.Scenes().LoadScene(index);
        app.RunFrame();
    }

    // 50 fps: exactly one fixed step per frame.
    Application app{ApplicationOptions{.fps = 50}};
};

using Calls_t = std::vector<std::string>;

}
