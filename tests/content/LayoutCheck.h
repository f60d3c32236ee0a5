#pragma once
// What a player sees of a canvas laid out: every widget on screen, no two overlapping, every caption
// within its widget on one line. The menu panels and the game-over screen are checked alike.
#include "engine/render/Font.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Korvan::Content::Testing {

struct Shown {
    const Engine::SceneObject* object;
    Engine::Rect rect;
    std::string path;
};

inline std::string PathOf(const Engine::SceneObject& object) {
    std::string path = object.Name();
    for (const Engine::Transform* up = object.GetTransform().Parent(); up; up = up->Parent()) path = up->GetSceneObject().Name() + "/" + path;
    return path;
}

inline bool InsideWidget(const Engine::SceneObject& object) {
    for (const Engine::Transform* up = object.GetTransform().Parent(); up; up = up->Parent()) {
        if (up->GetSceneObject().GetComponent<Engine::Selectable>()) return true;
    }
    return false;
}

inline void TextsOf(const Engine::SceneObject& object, std::vector<const Engine::Text*>& out) {
    if (const auto* text = object.GetComponent<Engine::Text>()) out.push_back(text);
    for (const Engine::Transform* child : object.GetTransform().Children()) TextsOf(child->GetSceneObject(), out);
}

inline bool Overlap(const Engine::Rect& a, const Engine::Rect& b) {
    constexpr float kTouch = 0.5f;  // px: widgets that only touch do not overlap
    return a.x + kTouch < b.x + b.width && b.x + kTouch < a.x + a.width && a.y + kTouch < b.y + b.height &&
           b.y + kTouch < a.y + a.height;
}

// The widgets on screen under object: buttons, switches, bars and labels, each as one (a caption
// inside a button belongs to the button).
inline void CollectWidgets(const Engine::SceneObject& object, std::vector<Shown>& out) {
    if (!object.ActiveInHierarchy()) return;
    const auto* rect = object.GetComponent<Engine::RectTransform>();
    const bool widget = object.GetComponent<Engine::Selectable>() || object.GetComponent<Engine::Text>();
    if (rect && widget && !InsideWidget(object)) out.push_back({&object, rect->ScreenRect(), PathOf(object)});
    for (const Engine::Transform* child : object.GetTransform().Children()) CollectWidgets(child->GetSceneObject(), out);
}

// shown on the screen as it is now, drawn at the canvas's scale.
inline void ExpectLaidOut(const std::vector<Shown>& shown, const Engine::Font& font, float scale) {
    const float width = static_cast<float>(Engine::Screen::Width()), height = static_cast<float>(Engine::Screen::Height());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const Shown& a = shown[i];
        EXPECT_TRUE(a.rect.x >= -0.5f && a.rect.y >= -0.5f && a.rect.x + a.rect.width <= width + 0.5f &&
                    a.rect.y + a.rect.height <= height + 0.5f)
            << a.path << " leaves the screen";
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            EXPECT_FALSE(Overlap(a.rect, shown[j].rect)) << a.path << " overlaps " << shown[j].path;
        }
        std::vector<const Engine::Text*> texts;
        TextsOf(*a.object, texts);
        for (const Engine::Text* text : texts) {
            if (!text->GetSceneObject().ActiveInHierarchy() || text->GetText().empty()) continue;
            const Engine::Rect box = text->GetSceneObject().GetComponent<Engine::RectTransform>()->ScreenRect();
            const float textWidth = font.MeasureWidth(text->GetText(), static_cast<float>(text->fontSize) * scale);
            EXPECT_LE(textWidth, box.width + 0.5f) << "'" << text->GetText() << "' does not fit " << PathOf(text->GetSceneObject());
            EXPECT_LE(static_cast<float>(text->fontSize) * scale, box.height + 0.5f) << PathOf(text->GetSceneObject());
        }
    }
}

}
