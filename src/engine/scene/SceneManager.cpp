/*
 * Runs the lifetime of scene objects and their behaviours: creating and copying them, calling
 * their hooks pass by pass, destroying them and replacing the active scene. Destroys and loads
 * asked for during a frame are only noted; EndFrame carries them out, destroys first. Behaviours
 * sit in one list and each knows its slot; a removal leaves a null there until CompactBehaviours,
 * so indexes hold still during a pass. Update and FixedUpdate go through index lists derived from
 * that one and remade when stale. A hold count on a scene keeps hooks back while a build or copy
 * is incomplete.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/ObjectRemap.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <exception>
#include <utility>

namespace Korvan::Engine {

namespace {
// Both are -1, so the index alone does not tell the persistent scene from the active one before
// the first load.
constexpr int kPersistentIndex = -1;
constexpr int kNoSceneIndex = -1;
}

// The nameless active scene gives objects created before the first load a home.
SceneManager::SceneManager()
    : active_(new Scene(kNoSceneIndex, "", this)), persistent_(new Scene(kPersistentIndex, "DontDestroyOnLoad", this)) {
    live_.push_back(this);
}

// DestroyAll comes first, so that OnDestroy hooks calling Instance() still find this manager
// listed.
SceneManager::~SceneManager() {
    DestroyAll();
    std::erase(live_, this);
}

SceneManager& SceneManager::Instance() {
    if (!live_.empty()) return *live_.back();
    // Only code run outside an Application gets here; give it a manager rather than a crash.
    static SceneManager* standIn = [] {
        Log::Error("no Application is running; scene objects go to a stand-in scene manager");
        auto* manager = new SceneManager();
        // The constructor listed it. Taken out again, it is reached only through this static,
        // which is set up once, so the error is logged once.
        std::erase(live_, manager);
        return manager;
    }();
    return *standIn;
}

// Registering an index again replaces its name and build function, and ends any view SceneName
// returned for it.
void SceneManager::Register(int index, std::string name, Build build) {
    scenes_[index] = Entry{std::move(name), std::move(build)};
}

bool SceneManager::IsRegistered(int index) const { return scenes_.count(index) != 0; }

std::string_view SceneManager::SceneName(int index) const {
    const auto it = scenes_.find(index);
    return it == scenes_.end() ? std::string_view() : std::string_view(it->second.name);
}

void SceneManager::LoadScene(int index) {
    if (tearingDown_) return;
    if (!IsRegistered(index)) {
        Log::Error("scene {} is not registered; the load is ignored", index);
        return;
    }
    // Asked for in frame 10, this stores 9, and EndFrame of frame 10 sees 10 > 9 and loads. There
    // is one pending load: a later request replaces an earlier one.
    load_ = PendingLoad{index, Time::FrameCount() - 1, true};
}

AsyncOperation SceneManager::LoadSceneAsync(int index) {
    AsyncOperation operation;
    if (tearingDown_) return operation;
    if (!IsRegistered(index)) {
        Log::Error("scene {} is not registered; the load is ignored", index);
        operation.Finish();
        return operation;
    }
    // Asked for in frame 10, this stores 10: EndFrame of frame 10 only reports progress, that of
    // frame 11 loads. Replacing a pending load keeps the operations already in waiting_, which
    // finish with whichever load runs next.
    load_ = PendingLoad{index, Time::FrameCount(), true};
    waiting_.push_back(operation);
    return operation;
}

std::vector<SceneObject*> SceneManager::FindObjects(std::string_view path) const {
    std::vector<SceneObject*> found;
    active_->FindInto(path, found);
    persistent_->FindInto(path, found);
    return found;
}

SceneObject& SceneManager::CreateObject(std::string name, Transform* parent) {
    SceneObject* parentObject = parent ? &parent->GetSceneObject() : nullptr;
    // A child lives in its parent's scene, which may be the persistent one.
    Scene& home = parentObject ? *parentObject->home_ : *active_;
    return home.NewObject(std::move(name), parentObject);
}

SceneObject& SceneManager::Instantiate(const SceneObject& original, glm::vec3 position, glm::quat rotation) {
    return InstantiateIn(original, *active_, nullptr, &position, &rotation);
}

SceneObject& SceneManager::Instantiate(const SceneObject& original, Transform* parent) {
    SceneObject* parentObject = parent ? &parent->GetSceneObject() : nullptr;
    return InstantiateIn(original, parentObject ? *parentObject->home_ : *active_, parentObject, nullptr, nullptr);
}

// The hold is a count because copies can be made inside a build function: it goes from 1 to 2 and
// back to 1, so the scene still counts as building and hooks wait for the build to end.
SceneObject& SceneManager::InstantiateIn(const SceneObject& original, Scene& home, SceneObject* parent,
                                         const glm::vec3* position, const glm::quat* rotation) {
    // Hooks wait until the whole copy exists and its references point into it.
    ++home.hold_;
    ObjectRemap remap;
    std::vector<Behaviour*> copies;
    // Copied as a root first: the original's tree must not change while it is read (a copy
    // under the original itself).
    SceneObject& copy = CopyTree(original, home, nullptr, remap, copies);
    // A template is kept inactive so that it never runs; its copies are meant to.
    if (original.IsTemplate() && !original.transform_.Parent()) copy.activeSelf_ = true;
    if (parent) copy.Reparent(parent, false);
    // The overload taking a parent passes nullptr for both, so no pose is set here for it.
    if (position && rotation) copy.transform_.SetPositionAndRotation(*position, *rotation);
    // Needs the finished map: a behaviour may refer to an object that was copied after it.
    for (Behaviour* behaviour : copies) behaviour->RemapReferences(remap);
    --home.hold_;
    copy.UpdateActiveInHierarchy();
    copy.RefreshTree();
    return copy;
}

// Copies an object, then its behaviours, then its children, so copies lists a parent's behaviours
// before those of its children. Each object and behaviour is entered in remap beside its copy.
SceneObject& SceneManager::CopyTree(const SceneObject& original, Scene& home, SceneObject* parent, ObjectRemap& remap,
                                    std::vector<Behaviour*>& copies) {
    SceneObject& copy = home.NewObject(original.name_, parent);
    copy.layer_ = original.layer_;
    copy.static_ = original.static_;
    copy.activeSelf_ = original.activeSelf_;
    copy.transform_.localPosition_ = original.transform_.localPosition_;
    copy.transform_.localRotation_ = original.transform_.localRotation_;
    copy.transform_.localScale_ = original.transform_.localScale_;
    // The local values were written straight into the fields, so the change is reported by hand.
    copy.transform_.MarkMoved();
    remap.AddObject(original, copy);
    for (const auto& behaviour : original.behaviours_) {
        std::unique_ptr<Behaviour> clone = behaviour->Clone();
        remap.AddBehaviour(*behaviour, *clone);
        copies.push_back(&copy.Attach(std::move(clone)));
    }
    for (const Transform* child : original.transform_.Children()) {
        CopyTree(child->GetSceneObject(), home, &copy, remap, copies);
    }
    return copy;
}

// Only queues the object; it stays usable until EndFrame. A second request does nothing, and
// destroySlot_ lets Teardown clear the queue entry if the object goes earlier, for instance with
// its parent.
void SceneManager::Destroy(SceneObject& object) {
    if (object.IsTemplate()) {
        Log::Error("{} is a template; templates live until Templates::Clear", object.name_);
        return;
    }
    if (object.destroyRequested_ || object.destroying_) return;
    object.destroyRequested_ = true;
    object.destroySlot_ = static_cast<int>(destroyQueue_.size());
    destroyQueue_.push_back(&object);
}

void SceneManager::DontDestroyOnLoad(SceneObject& object) {
    if (object.IsTemplate()) {
        Log::Error("{} is a template; only scene objects can be kept across loads", object.name_);
        return;
    }
    if (object.transform_.Parent()) {
        Log::Error("{} is not a root object; only root objects can be kept across loads", object.name_);
        return;
    }
    if (object.home_ == persistent_.get()) return;
    // Must come before the move, while home_ still names the scene whose root list holds the
    // object.
    object.home_->RemoveRoot(object);
    object.MoveTreeTo(*persistent_);
    persistent_->AddRoot(object);
    // An object moved during a build is no longer among the roots that PerformLoad refreshes
    // afterwards, so it is refreshed here.
    object.RefreshTree();
}

void SceneManager::FixedUpdatePass() { RunPass(Behaviour::Hook::FixedUpdate, kSkipFixedUpdate, fixedUpdateOrder_); }

void SceneManager::UpdatePass() { RunPass(Behaviour::Hook::Update, kSkipUpdate, updateOrder_); }

void SceneManager::RunPass(Behaviour::Hook hook, std::uint8_t skip, const std::vector<std::uint32_t>& order) {
    // order refers to one of the two lists remade here, so this has to happen before it is read.
    // Changes made by hooks wait for the next pass.
    if (ordersStale_) RemakeOrders();
    // Read by index: a hook may make behaviours, which remakes nothing before the next pass.
    const std::size_t n = behaviours_.size();
    switchedOnInPass_ = false;
    for (std::size_t k = 0; k < order.size(); ++k) {
        const std::size_t i = order[k];
        Visit(i, hook, skip);
        if (switchedOnInPass_) {
            // The order leaves out what was off when it was made; once a hook switches a behaviour
            // on, the rest of the pass reads the whole list so that it still runs this pass.
            for (std::size_t j = i + 1; j < n; ++j) {
                // With order {0, 4}, if behaviour 0 switches on 2, slots 1 to n - 1 are visited
                // and 2 runs. One switched on in a slot before the current one waits for the next
                // pass.
                if (!(skips_[j] & skip)) Visit(j, hook, skip);
            }
            return;
        }
    }
}

// Runs one behaviour's hook, with Start before the first one. The state is checked anew here
// because an earlier hook in the pass may have disabled or unregistered it.
void SceneManager::Visit(std::size_t i, Behaviour::Hook hook, std::uint8_t skip) {
    Behaviour* b = behaviours_[i];
    if (!b || !b->onEnabled_) return;
    if (!b->started_) {
        // Set before the call, so Start is not repeated even if it disables its own behaviour.
        b->started_ = true;
        b->Run(Behaviour::Hook::Start);
        if (!b->onEnabled_) return;
    }
    b->Run(hook);
    // The slot is compared first because the hook may have unregistered b. The skip bit then stays
    // with the slot, and the next pass leaves it out of its order.
    if (behaviours_[i] == b && (hook == Behaviour::Hook::Update ? b->noUpdate_ : b->noFixedUpdate_)) {
        skips_[i] |= skip;
        ordersStale_ = true;
    }
}

void SceneManager::BehaviourSwitched(bool on) {
    ordersStale_ = true;
    // Switching off needs no such signal, since Visit checks onEnabled_ itself.
    if (on) switchedOnInPass_ = true;
}

void SceneManager::EndFrame() {
    // Destroys asked for by OnDestroy hooks are finished in the same loop.
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
        if (SceneObject* object = destroyQueue_[i]) DestroyNow(*object);
    }
    destroyQueue_.clear();

    if (load_.pending) {
        if (Time::FrameCount() > load_.dueAfterFrame) {
            const int index = load_.index;
            // Cleared before the load, so that a load requested by the new scene's build or Awake
            // hooks stays pending.
            load_.pending = false;
            PerformLoad(index);
            // Finish after the load: a completion listener may ask for the next one.
            std::vector<AsyncOperation> finished;
            finished.swap(waiting_);
            for (auto& operation : finished) operation.Finish();
        } else {
            for (auto& operation : waiting_) operation.SetProgress(0.9f);
        }
    }
    // No pass is running here, so slots may move.
    CompactBehaviours();
}

void SceneManager::DestroyAll() {
    // Makes load requests from OnDestroy hooks be refused while everything is being destroyed.
    tearingDown_ = true;
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
        if (SceneObject* object = destroyQueue_[i]) DestroyNow(*object);
    }
    destroyQueue_.clear();
    DestroyScene(*active_);
    DestroyScene(*persistent_);
    CompactBehaviours();
    load_.pending = false;
    tearingDown_ = false;
}

void SceneManager::PerformLoad(int index) {
    const auto it = scenes_.find(index);
    if (it == scenes_.end()) return;
    // Name and function are copied because the build may register this index again, which would
    // replace the entry while it is in use.
    const std::string name = it->second.name;
    const Build build = it->second.build;

    DestroyScene(*active_);
    active_.reset(new Scene(index, name, this));
    ++active_->hold_;
    try {
        if (build) build(*active_);
    } catch (const std::exception& e) {
        Log::Error("building scene {} failed: {}; it keeps what was built", name, e.what());
    }
    // Reached after a caught exception too, so a partly built scene still gets its hooks.
    --active_->hold_;
    // A copy: an Awake may move its object to the persistent scene (or make new roots, which wake
    // on their own), and the next root must not be skipped.
    const std::vector<SceneObject*> roots = active_->RootObjects();
    for (SceneObject* root : roots) root->RefreshTree();
    ++loadCount_;
    Log::Info("scene {} ({}) loaded", name, index);
}

void SceneManager::DestroyScene(Scene& scene) {
    // Objects made by OnDestroy hooks land in this scene too and go the same way.
    while (!scene.roots_.empty()) DestroyNow(*scene.roots_.front());
}

// Works in three steps: hooks for the whole tree, unlinking the top object from its parent or the
// roots, then freeing. Memory stays in place until the hooks have run, so they can still reach the
// rest of the tree.
void SceneManager::DestroyNow(SceneObject& object) {
    if (object.destroying_) return;
    Teardown(object);
    if (Transform* parent = object.transform_.parent_) {
        auto& siblings = parent->children_;
        for (std::size_t i = 0; i < siblings.size(); ++i) {
            if (siblings[i] == &object.transform_) {
                siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
        object.transform_.parent_ = nullptr;
    } else {
        object.home_->RemoveRoot(object);
    }
    Free(object);
}

// Runs the closing hooks, children before their parent, and frees nothing. destroying_ is set
// first, so a Destroy call from one of these hooks is ignored for this object.
void SceneManager::Teardown(SceneObject& object) {
    object.destroying_ = true;
    if (object.destroySlot_ >= 0) {
        destroyQueue_[static_cast<std::size_t>(object.destroySlot_)] = nullptr;
        object.destroySlot_ = -1;
    }
    auto& children = object.transform_.children_;
    // By index, with the size read each time, because hooks may add children; the behaviours below
    // are walked the same way.
    for (std::size_t i = 0; i < children.size(); ++i) {
        SceneObject& child = children[i]->GetSceneObject();
        if (!child.destroying_) Teardown(child);
    }
    for (std::size_t i = 0; i < object.behaviours_.size(); ++i) {
        Behaviour& b = *object.behaviours_[i];
        if (b.destroyed_) continue;
        if (b.onEnabled_) {
            // Cleared before the hook, so OnDisable already sees the behaviour as off.
            b.onEnabled_ = false;
            BehaviourSwitched(false);
            b.Run(Behaviour::Hook::OnDisable);
        }
        b.StopAllRoutines();
        b.destroyed_ = true;
        // A behaviour that never had Awake gets no OnDestroy.
        if (b.awoken_) b.Run(Behaviour::Hook::OnDestroy);
        // Again, for routines started by OnDestroy.
        b.StopAllRoutines();
        UnregisterBehaviour(b);
    }
}

// Frees depth first. A child does not erase itself from children_, which is being walked; the list
// is cleared once they are all gone.
void SceneManager::Free(SceneObject& object) {
    for (Transform* child : object.transform_.children_) {
        SceneObject& childObject = child->GetSceneObject();
        // A child added by a hook of this teardown still gets its own.
        if (!childObject.destroying_) Teardown(childObject);
        Free(childObject);
    }
    object.transform_.children_.clear();
    for (auto& behaviour : object.behaviours_) {
        behaviour->destroyed_ = true;
        UnregisterBehaviour(*behaviour);
    }
    if (object.destroySlot_ >= 0) {
        destroyQueue_[static_cast<std::size_t>(object.destroySlot_)] = nullptr;
        object.destroySlot_ = -1;
    }
    // The object leaves its scene's list first and is deleted when owned goes out of scope.
    std::unique_ptr<SceneObject> owned = object.home_->Release(object);
}

void SceneManager::RegisterBehaviour(Behaviour& behaviour) {
    if (behaviour.updateSlot_ >= 0) return;
    behaviour.updateSlot_ = static_cast<int>(behaviours_.size());
    behaviours_.push_back(&behaviour);
    // No skips yet: each pass must run the behaviour once before Visit can tell that it has no
    // need of it.
    skips_.push_back(0);
    ordersStale_ = true;
    ++behaviourCount_;
}

void SceneManager::UnregisterBehaviour(Behaviour& behaviour) {
    if (behaviour.updateSlot_ < 0) return;
    behaviours_[static_cast<std::size_t>(behaviour.updateSlot_)] = nullptr;
    // Both bits are set so that the full scan in RunPass passes over the empty slot.
    skips_[static_cast<std::size_t>(behaviour.updateSlot_)] = kSkipUpdate | kSkipFixedUpdate;
    behaviour.updateSlot_ = -1;
    --behaviourCount_;
    behaviourHoles_ = true;
}

// Closes the holes in order: A, null, B becomes A, B, and B's slot goes from 2 to 1. skips_ moves
// in step.
void SceneManager::CompactBehaviours() {
    if (!behaviourHoles_) return;
    std::size_t out = 0;
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* behaviour = behaviours_[i];
        if (!behaviour) continue;
        behaviour->updateSlot_ = static_cast<int>(out);
        skips_[out] = skips_[i];
        behaviours_[out++] = behaviour;
    }
    behaviours_.resize(out);
    skips_.resize(out);
    behaviourHoles_ = false;
    // The orders hold indexes, which have just changed.
    ordersStale_ = true;
}

// With four behaviours, 1 disabled and 2 skipping Update, updateOrder_ becomes {0, 3} and
// fixedUpdateOrder_ {0, 2, 3}.
void SceneManager::RemakeOrders() {
    updateOrder_.clear();
    fixedUpdateOrder_.clear();
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        if (!behaviours_[i] || !behaviours_[i]->onEnabled_) continue;
        if (!(skips_[i] & kSkipUpdate)) updateOrder_.push_back(static_cast<std::uint32_t>(i));
        if (!(skips_[i] & kSkipFixedUpdate)) fixedUpdateOrder_.push_back(static_cast<std::uint32_t>(i));
    }
    ordersStale_ = false;
}

}
