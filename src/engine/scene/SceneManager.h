#pragma once
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/RoutineScheduler.h"
#include "engine/scene/Scene.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Korvan::Engine {

class Behaviour;
class ObjectRemap;
class Scene;
class SceneObject;
class Transform;

// The scenes of a running application: the active scene, the persistent scene of the objects
// kept across loads, the behaviours the frame loop runs and the routines it resumes.
// Loads happen between frames (EndFrame), never inside one.
class SceneManager final {
public:
    using Build = std::function<void(Scene&)>;

    SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;
    ~SceneManager();

    // The manager of the running Application.
    static SceneManager& Instance();

    // build creates the scene's objects; their Awake and OnEnable run when it returns.
    void Register(int index, std::string name, Build build);
    bool IsRegistered(int index) const;
    // The registered name, or "" for an unknown index.
    std::string_view SceneName(int index) const;
    // Replaces the active scene at the end of this frame. An unknown index is refused with an error line.
    void LoadScene(int index);
    // Replaces the active scene at the end of the next frame; the operation finishes then.
    AsyncOperation LoadSceneAsync(int index);
    Scene& ActiveScene() { return *active_; }
    Scene& PersistentScene() { return *persistent_; }
    // Matches of path in the active scene, then in the persistent one (see Scene::Find).
    std::vector<SceneObject*> FindObjects(std::string_view path) const;
    std::vector<SceneObject*> Find(std::string_view path) const { return FindObjects(path); }
    // Scene loads finished so far.
    int LoadCount() const { return loadCount_; }

    // Objects (engine/scene/Objects.h forwards here).
    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
    SceneObject& Instantiate(const SceneObject& original, glm::vec3 position, glm::quat rotation);
    SceneObject& Instantiate(const SceneObject& original, Transform* parent);
    void Destroy(SceneObject& object);
    void DontDestroyOnLoad(SceneObject& object);

    // The frame loop's steps. A pass runs the behaviours that existed when it began; each gets
    // Start right before its first FixedUpdate or Update.
    void FixedUpdatePass();
    void UpdatePass();
    void ResumeRoutines() { routines_.ResumeAll(); }
    // Finishes the frame's destroys, then a scene load that is due.
    void EndFrame();
    // Destroys every object of every scene (the application's end).
    void DestroyAll();

    RoutineScheduler& Routines() { return routines_; }
    std::size_t BehaviourCount() const { return behaviourCount_; }

private:
    friend class SceneObject;

    struct Entry {
        std::string name;
        Build build;
    };
    struct PendingLoad {
        int index = -1;
        std::int64_t dueAfterFrame = 0;  // runs at the end of the first frame past this one
        bool pending = false;
    };

    void RegisterBehaviour(Behaviour& behaviour);
    void UnregisterBehaviour(Behaviour& behaviour);
    void CompactBehaviours();
    void DestroyNow(SceneObject& object);
    void Teardown(SceneObject& object);
    void Free(SceneObject& object);
    void DestroyScene(Scene& scene);
    void PerformLoad(int index);
    SceneObject& CopyTree(const SceneObject& original, Scene& home, SceneObject* parent, ObjectRemap& remap,
                          std::vector<Behaviour*>& copies);
    SceneObject& InstantiateIn(const SceneObject& original, Scene& home, SceneObject* parent, const glm::vec3* position,
                               const glm::quat* rotation);

    RoutineScheduler routines_;
    std::map<int, Entry> scenes_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::vector<Behaviour*> behaviours_;
    // Beside each listed behaviour, the passes it no longer needs (kSkip*): most behaviours keep
    // the base Update or FixedUpdate, and a pass then passes them by without reading them.
    std::vector<std::uint8_t> skips_;
    static constexpr std::uint8_t kSkipUpdate = 1;
    static constexpr std::uint8_t kSkipFixedUpdate = 2;
    // The places in behaviours_ each pass visits, in order; remade at the start of a pass after
    // the list or a skip changed, so that a steady frame visits only the behaviours with work.
    std::vector<std::uint32_t> updateOrder_;
    std::vector<std::uint32_t> fixedUpdateOrder_;
    bool ordersStale_ = true;
    bool switchedOnInPass_ = false;
    void RemakeOrders();
    void RunPass(Behaviour::Hook hook, std::uint8_t skip, const std::vector<std::uint32_t>& order);
    void Visit(std::size_t i, Behaviour::Hook hook, std::uint8_t skip);
    // A behaviour's OnEnable / OnDisable state changed.
    void BehaviourSwitched(bool on);
    std::size_t behaviourCount_ = 0;
    bool behaviourHoles_ = false;
    std::vector<SceneObject*> destroyQueue_;
    PendingLoad load_;
    std::vector<AsyncOperation> waiting_;  // async loads that finish with the next load
    int loadCount_ = 0;
    bool tearingDown_ = false;
    // Every living manager, newest last: whichever order they end in, Instance() stays valid.
    static inline std::vector<SceneManager*> live_;
};

}
