/*
 * Checks how UI rectangles are computed, first for one RectTransform against a given parent, then
 * through nested objects and whole canvases. A rect resolves inside the nearest rect above it,
 * with y growing downwards, and the canvas scale turns canvas units into screen pixels. That scale
 * comes from the screen size, the reference resolution and the match weight. The screen size is
 * reached through static calls, so the fixture resets it around a test.
 */
#include "UiPrelude.h"

#include "engine/core/Log.h"
#include "support/LogCapture.h"

#include <cmath>

namespace Korvan::Engine::Testing {

using LayoutTest = UiTest;

TEST_F(LayoutTest, ResolvePlacesTheRectFromAnchorsPivotPositionAndSize) {
    const Rect parent{100, 50, 1000, 500};
    struct Case {
        const char* what;
        glm::vec2 anchorMin, anchorMax, pivot, position, size;
        Rect want;
    };
    // The size is the anchor span times the parent size, plus sizeDelta; the rect's pivot then
    // sits at the anchor point plus the position. For the 20 margin the anchors span 1000 by 500,
    // so the size is 960 by 460. Its centre is at (600, 300), which puts the top-left corner at
    // (600 - 480, 300 - 230) = (120, 70).
    const Case cases[] = {
        {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}, {500, 250, 200, 100}},
        {"centred, moved right and down", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {30, 20}, {200, 100}, {530, 270, 200, 100}},
        {"top-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 10}, {80, 40}, {110, 60, 80, 40}},
        {"bottom-right corner, pulled in", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {80, 40}, {1010, 500, 80, 40}},
        {"pivot apart from the anchor", {1, 0}, {1, 0}, {0, 0}, {0, 0}, {80, 40}, {1100, 50, 80, 40}},
        {"stretched", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {100, 50, 1000, 500}},
        {"stretched with a 20 margin", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -40}, {120, 70, 960, 460}},
        {"bottom strip, full width", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 60}, {100, 490, 1000, 60}},
        {"left half", {0, 0}, {.5f, 1}, {0, .5f}, {0, 0}, {0, 0}, {100, 50, 500, 500}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject& object = CreateObject(c.what);
        RectTransform& rect = object.AddComponent<RectTransform>();
        rect.anchorMin = c.anchorMin;
        rect.anchorMax = c.anchorMax;
        rect.pivot = c.pivot;
        rect.anchoredPosition = c.position;
        rect.sizeDelta = c.size;
        ExpectRect(rect.Resolve(parent), c.want);
    }
}

TEST_F(LayoutTest, NestedWidgetsResolveAgainstTheirParentsAndObjectsWithoutARectPassThrough) {
    Canvas& canvas = MakeCanvas("Hud");
    RectTransform& panel = MakeRect(canvas.GetSceneObject(), "Panel", {0, 0}, {0, 0});
    panel.anchorMin = {0, 0};
    panel.anchorMax = {1, 1};
    panel.pivot = {.5f, .5f};
    panel.sizeDelta = {-100, -100};  // 50 in from every edge
    SceneObject& group = CreateObject("Group", &panel.GetTransform());  // no RectTransform of its own
    // Resolved against the panel, through Group: the panel ends at x = 1230, so the right edge is
    // 1220, the left edge 1220 - 200 = 1020 and the top 50 + 10 = 60.
    RectTransform& corner = MakeRect(group, "Corner", {1, 0}, {200, 80}, {-10, 10});

    ExpectRect(panel.CanvasRect(), {50, 50, 1180, 620});
    ExpectRect(corner.CanvasRect(), {1020, 60, 200, 80});
    ExpectRect(corner.ScreenRect(), {1020, 60, 200, 80});  // 1280×720 is the reference: scale 1
    EXPECT_EQ(corner.RootCanvas(), &canvas);

    // With no canvas above, the screen is the parent.
    SceneObject& loose = CreateObject("Loose");
    RectTransform& free = loose.AddComponent<RectTransform>();
    free.Stretch();
    ExpectRect(free.ScreenRect(), {0, 0, 1280, 720});
}

TEST_F(LayoutTest, TheCanvasScalesToEveryAspectAndKeepsCornersInTheirCorners) {
    struct Case {
        const char* aspect;
        int width, height;
        float match;
    };
    const Case cases[] = {
        {"16:9 at 1920x1080", 1920, 1080, 0.5f},
        {"16:9 at 1280x720", 1280, 720, 0.5f},
        {"4:3 at 1024x768", 1024, 768, 0.5f},
        {"21:9 at 2560x1080", 2560, 1080, 0.5f},
        {"21:9 following the height", 2560, 1080, 1.0f},
        {"4:3 following the width", 1024, 768, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.aspect);
        Screen::SetSize(c.width, c.height);
        Canvas& canvas = MakeCanvas(c.aspect);
        canvas.matchWidthOrHeight = c.match;
        // The match weight blends the two ratios in log space, which gives a weighted geometric
        // mean. For 2560x1080 the ratios are 2 and 1.5, so a match of 0.5 gives about 1.732 and a
        // match of 1 gives 1.5.
        const float wantScale = std::exp2((1 - c.match) * std::log2(c.width / 1280.0f) + c.match * std::log2(c.height / 720.0f));
        EXPECT_NEAR(canvas.ScaleFactor(), wantScale, 1e-5f);
        // Size is in canvas units: 1024x768 at scale 0.8 is a canvas of 1280 by 960.
        EXPECT_NEAR(canvas.Size().x * canvas.ScaleFactor(), c.width, 1e-2f);
        EXPECT_NEAR(canvas.Size().y * canvas.ScaleFactor(), c.height, 1e-2f);

        SceneObject& root = canvas.GetSceneObject();
        const float s = wantScale;
        const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
        // Offsets and sizes scale together: at 1920x1080 the scale is 1.5, so the left edge is
        // 1920 - 220 * 1.5 = 1590 and the top is 30.
        ExpectRect(MakeRect(root, "TopRight", {1, 0}, {200, 100}, {-20, 20}).ScreenRect(),
                   {w - 220 * s, 20 * s, 200 * s, 100 * s}, 1e-2f);
        ExpectRect(MakeRect(root, "BottomLeft", {0, 1}, {200, 100}).ScreenRect(), {0, h - 100 * s, 200 * s, 100 * s}, 1e-2f);
        ExpectRect(MakeRect(root, "Centre", {.5f, .5f}, {200, 100}).ScreenRect(),
                   {w / 2 - 100 * s, h / 2 - 50 * s, 200 * s, 100 * s}, 1e-2f);
        RectTransform& full = MakeRect(root, "Full", {0, 0}, {0, 0});
        full.Stretch();
        ExpectRect(full.ScreenRect(), {0, 0, w, h}, 1e-2f);
        Destroy(root);
        app.RunFrame();
    }
}

TEST_F(LayoutTest, BadSizesAreRefusedWithALineAndAZeroReferenceDrawsUnscaled) {
    Korvan::Testing::LogCapture log;
    // One bad dimension refuses the whole call: the usable 600 is dropped too, and the height
    // stays 720.
    Screen::SetSize(0, 600);
    EXPECT_EQ(Screen::Width(), 1280);
    EXPECT_EQ(Screen::Height(), 720);
    EXPECT_EQ(log.Errors().size(), 1u);

    SceneObject& object = CreateObject("Odd");
    // Keeping the object inactive while the canvas is added lets the zero reference be set before
    // the canvas first becomes active.
    object.SetActive(false);
    Canvas& canvas = object.AddComponent<Canvas>();
    canvas.referenceResolution = {0, 720};
    object.SetActive(true);
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 1.0f);
    EXPECT_EQ(log.Errors().size(), 2u);
}

}
