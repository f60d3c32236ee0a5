#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace Korvan::Engine {

class Scene;
class SceneObject;

// The process-wide owner of template trees: inactive object trees outside any scene, copied by
// Instantiate. Content makes them once at start; they live until Clear (the process end or a
// test's teardown). Children are added with CreateObject(name, &templateRoot.GetTransform()).
class Templates final {
public:
    // A new inactive template root.
    static SceneObject& Create(std::string name);
    // The first template root of that name, or nullptr.
    static SceneObject* Find(std::string_view name);
    static void Clear();
    static std::size_t Count();
    static const std::vector<SceneObject*>& Roots();

private:
    static Scene& Store();
};

}
