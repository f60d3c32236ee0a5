/*
 * Sets up an application and a default screen for a UI test and builds widget trees from the
 * canvas down. MakeCanvas makes a root object, MakeRect hangs a placed rect below a parent, and
 * MakeButton adds a Button to such a rect. ExpectRect compares the resulting rectangles.
 */
#pragma once
#include "engine/app/Application.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

#include <gtest/gtest.h>

#include <string>

namespace Korvan::Engine::Testing {

// A headless application with a default screen, and small builders for widget trees.
class UiTest : public ::testing::Test {
protected:
    UiTest() { Screen::Reset(); }
    ~UiTest() override {
        // This body runs before app is destroyed, so the templates are cleared while the
        // application still exists.
        Screen::Reset();
        Templates::Clear();
    }

    static Canvas& MakeCanvas(const std::string& name, int sortOrder = 0) {
        SceneObject& object = CreateObject(name);
        Canvas& canvas = object.AddComponent<Canvas>();
        canvas.sortOrder = sortOrder;
        return canvas;
    }
    // A child of parent with a RectTransform placed at anchor (also its pivot).
    static RectTransform& MakeRect(SceneObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 size,
                                   glm::vec2 offset = {0, 0}) {
        SceneObject& object = CreateObject(name, &parent.GetTransform());
        RectTransform& rect = object.AddComponent<RectTransform>();
        rect.Place(anchor, size, offset);
        return rect;
    }
    static Button& MakeButton(SceneObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 size,
                              glm::vec2 offset = {0, 0}) {
        return MakeRect(parent, name, anchor, size, offset).GetSceneObject().AddComponent<Button>();
    }

    Application app;
};

// Inline because more than one test source includes this header. The EXPECT checks carry on after
// a mismatch, so a wrong rect reports all its bad fields.
inline void ExpectRect(const Rect& got, const Rect& want, float tolerance = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.width, want.width, tolerance);
    EXPECT_NEAR(got.height, want.height, tolerance);
}

}
