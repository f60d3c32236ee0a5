#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Korvan::Engine {

class SceneManager;
class SceneObject;

// One loaded scene: its number, its name and its objects. Scenes are made by the SceneManager
// (and one hidden store holds the templates).
class Scene final {
public:
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    int Index() const { return index_; }
    const std::string& Name() const { return name_; }
    const std::vector<SceneObject*>& RootObjects() const { return roots_; }
    std::size_t ObjectCount() const { return objects_.size(); }
    // The build function is running: hooks wait until it ends.
    bool IsBuilding() const { return hold_ > 0; }

    // Every object, active or not, whose path ends with the '/'-separated names of path, in
    // hierarchy order. "Car/Wheel" matches "Root/Car/Wheel" but not "Root/Car2/Wheel".
    std::vector<SceneObject*> Find(std::string_view path) const;
    // The same, added to out.
    void FindInto(std::string_view path, std::vector<SceneObject*>& out) const;

private:
    friend class SceneManager;
    friend class SceneObject;
    friend class Templates;

    Scene(int index, std::string name, SceneManager* manager);

    bool IsTemplateStore() const { return manager_ == nullptr; }
    // A new object under parent (nullptr: a new root).
    SceneObject& NewObject(std::string name, SceneObject* parent);
    std::unique_ptr<SceneObject> Release(SceneObject& object);
    void Own(std::unique_ptr<SceneObject> object);
    void AddRoot(SceneObject& object);
    void RemoveRoot(SceneObject& object);

    int index_;
    std::string name_;
    SceneManager* manager_;  // nullptr for the template store
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<SceneObject*> roots_;
    int hold_ = 0;  // > 0 while the scene is being built or a copy is being put together
};

}
