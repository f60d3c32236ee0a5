#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Korvan::Engine {

class Scene;
class SceneManager;

// An object of a scene (or of a template): name, placement, layer, active flag and behaviours.
// Scenes own their objects; create them with CreateObject or Instantiate (engine/scene/Objects.h).
class SceneObject final {
public:
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // Names from the root down, joined by '/'.
    std::string Path() const;
    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }

    int Layer() const { return layer_; }
    // 0..31; anything else is refused with an error line.
    void SetLayer(int layer);
    // Counts layer changes of any object: whoever mirrors layers can skip the look while it stands.
    static std::uint64_t LayerChanges() { return layerChanges_; }
    // Static objects promise not to move; objects are non-static unless marked.
    bool IsStatic() const { return static_; }
    void SetStatic(bool isStatic) { static_ = isStatic; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    // OnEnable / OnDisable fire, in hierarchy order, on the behaviours whose state changes.
    void SetActive(bool active);

    // Awake runs now when the object is active in a live scene, else at its first activation;
    // OnEnable follows when the object is active.
    template <class T, class... A>
    T& AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Behaviour, T>, "components are behaviours");
        auto behaviour = std::make_unique<T>(std::forward<A>(args)...);
        T& added = *behaviour;
        Attach(std::move(behaviour));
        return added;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& behaviour : behaviours_) {
            if (auto* found = dynamic_cast<T*>(behaviour.get())) return found;
        }
        return nullptr;
    }
    // Clears out, then adds every behaviour of type T in order.
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        out.clear();
        for (const auto& behaviour : behaviours_) {
            if (auto* found = dynamic_cast<T*>(behaviour.get())) out.push_back(found);
        }
    }
    // This object first, then its children depth-first. Unless includeInactive, inactive objects
    // and what is under them are skipped; inside a template the template root's own inactivity
    // does not count, so templates can be searched as they will be once copied.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && !IsTemplate()) return nullptr;
        return FindInChildren<T>(*this, includeInactive);
    }
    const std::vector<std::unique_ptr<Behaviour>>& Behaviours() const { return behaviours_; }

    // The scene this object is in; nullptr for a template.
    Scene* GetScene() const;
    bool IsTemplate() const;
    // Destroy was asked for (it takes effect at the end of the frame) or is under way.
    bool IsDestroyed() const { return destroyRequested_ || destroying_; }
    // Its behaviours get their hooks: in a scene that is not being built and not destroyed.
    bool IsLive() const;

private:
    friend class Scene;
    friend class SceneManager;
    friend class Transform;
    friend class Behaviour;
    friend class Templates;

    SceneObject(std::string name, Scene& home);

    template <class T>
    static T* FindInChildren(const SceneObject& object, bool includeInactive) {
        if (T* found = object.GetComponent<T>()) return found;
        for (const Transform* child : object.transform_.Children()) {
            const SceneObject& next = child->GetSceneObject();
            if (!includeInactive && !next.activeSelf_) continue;
            if (T* found = FindInChildren<T>(next, includeInactive)) return found;
        }
        return nullptr;
    }

    SceneManager* Manager() const;
    Behaviour& Attach(std::unique_ptr<Behaviour> behaviour);
    void RefreshBehaviour(Behaviour& behaviour);
    // Brings every behaviour of this tree up to date with its active and live state.
    void RefreshTree();
    void UpdateActiveInHierarchy();
    void Reparent(SceneObject* parent, bool worldPositionStays);
    void MoveTreeTo(Scene& scene);
    // First placement of a new object, before anything can see it.
    void PlaceUnder(SceneObject& parent);

    std::string name_;
    Transform transform_;
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
    Scene* home_;            // owner: a scene, or the template store
    std::size_t slot_ = 0;   // index in the owner's list
    int destroySlot_ = -1;   // index in the manager's destroy queue
    int layer_ = 0;
    static inline std::uint64_t layerChanges_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool static_ = false;
    bool destroyRequested_ = false;
    bool destroying_ = false;
};

}
