#pragma once
#include "engine/ui/Text.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <string_view>

namespace Korvan::Engine {
class Button;
class RectTransform;
class SceneObject;
class Slider;
class Toggle;
class Transform;
}

namespace Korvan::Content {

// The menus' widgets, built alike in both scenes: faces with a caption, labels, bars and
// switches, captions taken from the "Menu Texts" table in the player's language. Sizes and
// offsets in canvas units of a 1280×720 reference; anchors are fractions of the parent, (0, 0) the
// top-left corner.
class MenuWidgets final {
public:
    static constexpr const char* kTable = "Menu Texts";
    static constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr glm::vec4 kFace{0.12f, 0.14f, 0.18f, 0.92f};
    static constexpr glm::vec4 kAccent{0.10f, 0.50f, 0.85f, 1.0f};
    static constexpr glm::vec4 kGo{0.10f, 0.55f, 0.20f, 1.0f};
    static constexpr glm::vec4 kBackdrop{0.02f, 0.03f, 0.05f, 0.72f};
    static constexpr glm::vec4 kPanel{0.05f, 0.06f, 0.08f, 0.82f};
    static constexpr glm::vec4 kBarMax{1.0f, 1.0f, 1.0f, 0.35f};    // a bar's reachable maximum
    static constexpr glm::vec4 kBarLevel{0.95f, 0.65f, 0.1f, 1.0f};  // a bar's value now
    static constexpr float kMargin = 24.0f;  // from the screen's edges
    // Anchors, as fractions of the parent.
    static constexpr glm::vec2 kTopLeft{0.0f, 0.0f};
    static constexpr glm::vec2 kTop{0.5f, 0.0f};
    static constexpr glm::vec2 kTopRight{1.0f, 0.0f};
    static constexpr glm::vec2 kLeft{0.0f, 0.5f};
    static constexpr glm::vec2 kCentre{0.5f, 0.5f};
    static constexpr glm::vec2 kRight{1.0f, 0.5f};
    static constexpr glm::vec2 kBottom{0.5f, 1.0f};

    // The caption of key in the current language.
    static std::string_view Caption(std::string_view key);

    static Engine::RectTransform& Widget(const char* name, Engine::Transform& parent, glm::vec2 anchor, glm::vec2 size,
                                         glm::vec2 offset = {0.0f, 0.0f});
    // A panel object that fills its parent, switched off until shown.
    static Engine::RectTransform& Page(const char* name, Engine::Transform& parent, bool backdrop);
    static Engine::Text& Label(const char* name, Engine::Transform& parent, glm::vec2 anchor, glm::vec2 size,
                               glm::vec2 offset, int fontSize, Engine::TextAnchor alignment = Engine::TextAnchor::MiddleCenter);
    // A face with a caption filling it (the caption passes the pointer to the face).
    static Engine::Button& Button(const char* name, Engine::Transform& parent, glm::vec2 anchor, glm::vec2 size,
                                  glm::vec2 offset, std::string_view caption, int fontSize, glm::vec4 color = kFace);
    // A face with an icon of the shared set and a caption under it, or the icon alone.
    static Engine::Button& IconButton(const char* name, Engine::Transform& parent, glm::vec2 anchor, glm::vec2 size,
                                      glm::vec2 offset, const char* sprite, std::string_view caption);
    // A switch: a face with its caption and a check mark that shows while it is on.
    static Engine::Toggle& Switch(const char* name, Engine::Transform& parent, glm::vec2 anchor, glm::vec2 size,
                                  glm::vec2 offset, std::string_view caption);
    // A gauge 0..1 drawn as a filled bar; it takes no pointer.
    static Engine::Slider& Bar(const char* name, Engine::Transform& parent, glm::vec2 anchor, glm::vec2 size,
                               glm::vec2 offset, glm::vec4 fillColor);
};

}
