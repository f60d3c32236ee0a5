#include "engine/app/Application.h"
#include "engine/app/WindowBackend.h"
#include "engine/core/Paths.h"
#include "engine/core/QualitySettings.h"
#include "engine/physics/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PixelImage.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace Korvan::Engine {
namespace {

constexpr glm::vec4 kGrass{0.1f, 0.6f, 0.1f, 1.0f};
constexpr glm::vec4 kMarker{0.9f, 0.05f, 0.05f, 1.0f};

bool IsGreen(glm::u8vec4 p) { return p.g > 80 && p.g > p.r + 30 && p.g > p.b + 30; }
bool IsRed(glm::u8vec4 p) { return p.r > 120 && p.r > p.g + 60 && p.r > p.b + 60; }

// A windowed application under SDL's offscreen driver (a GL context with no display), stepping
// fixed frames, with a camera looking down +z from above a ground plane.
class WindowedRender : public ::testing::Test {
protected:
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        // Mesa's software driver keeps a few allocations of its compiler for good; they are not ours.
        __lsan_disable();
#endif
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Paths::SetDataDir(data_.Path());
        WindowOptions options;
        options.width = 640;
        options.height = 360;
        options.fixedFrameSeconds = 1.0f / 60.0f;
        std::string error;
        auto backend = WindowBackend::Create(options, error);
        if (!backend) GTEST_SKIP() << "no GL 3.3 context on this machine: " << error;
        window_ = backend.get();
        ApplicationOptions appOptions;
        appOptions.backend = std::move(backend);
        app_ = std::make_unique<Application>(std::move(appOptions));

        SceneObject& camera = CreateObject("Camera");
        camera.GetTransform().SetPosition({0.0f, 3.0f, -10.0f});
        camera.GetTransform().SetEulerAngles({8.0f, 0.0f, 0.0f});
        camera.AddComponent<Camera>();
        SceneObject& sun = CreateObject("Sun");
        sun.GetTransform().SetEulerAngles({50.0f, 30.0f, 0.0f});
        sun.AddComponent<Light>();
    }

    void TearDown() override {
        app_.reset();
        Paths::Reset();
        QualitySettings::SetQualityLevel(2);
        RenderSettings::environment = {};
        Screen::Reset();
#if defined(__SANITIZE_ADDRESS__)
        __lsan_enable();
#endif
    }

    SceneObject& AddGround() {
        MeshBuilder ground;
        ground.PlaneStrip(-200.0f, 200.0f, -50.0f, 400.0f, 0.0f, kGrass);
        SceneObject& object = CreateObject("Ground");
        object.AddComponent<MeshRenderer>(ground.Build(), Material{});
        return object;
    }

    // A box that shows its own colour whatever the light, centred on `at`.
    SceneObject& AddGlowingBox(const char* name, glm::vec3 at, float half, glm::vec4 color) {
        MeshBuilder box;
        box.Box(glm::vec3(0.0f), glm::vec3(half), color);
        Material glowing;
        glowing.emissive = true;
        SceneObject& object = CreateObject(name);
        object.GetTransform().SetPosition(at);
        object.AddComponent<MeshRenderer>(box.Build(), glowing);
        return object;
    }

    PixelImage Frame() {
        app_->RunFrame();
        PixelImage picture;
        EXPECT_TRUE(window_->Capture(picture));
        return picture;
    }

    Testing::TempDir data_;
    WindowBackend* window_ = nullptr;
    std::unique_ptr<Application> app_;
};

TEST_F(WindowedRender, GroundFillsTheLowerHalfAndSkyTheUpper) {
    AddGround();
    const PixelImage picture = Frame();
    ASSERT_EQ(picture.width, 640);
    ASSERT_EQ(picture.height, 360);
    int groundBelow = 0, groundAbove = 0, samples = 0;
    for (int y = 0; y < picture.height; y += 4) {
        for (int x = 0; x < picture.width; x += 4) {
            const bool green = IsGreen(picture.At(x, y));
            if (y > picture.height * 3 / 5) groundBelow += green;
            if (y < picture.height / 3) groundAbove += green;
            samples += y > picture.height * 3 / 5;
        }
    }
    EXPECT_GT(groundBelow, samples * 9 / 10) << "the ground plane must fill the lower part (faces culled the wrong way?)";
    EXPECT_EQ(groundAbove, 0) << "the upper third is sky";
    const glm::u8vec4 sky = picture.At(picture.width / 2, 2);
    EXPECT_GT(sky.b, sky.r) << "the sky is blue";
}

// A scene loaded at a frame's end is not drawn in that frame, before its Start and Update: the
// window keeps showing the last picture, and the scene's first one comes with the next frame.
TEST_F(WindowedRender, ASceneLoadedAtAFramesEndIsFirstDrawnAfterItsFirstUpdate) {
    constexpr int kScene = 7;
    app_->Scenes().Register(kScene, "Next", [this](Scene&) { AddGround(); });
    const Renderer& renderer = window_->GetRenderer();
    app_->RunFrame();
    const int drawn = renderer.FramesRendered();
    EXPECT_EQ(drawn, 1);
    app_->Scenes().LoadScene(kScene);
    app_->RunFrame();
    EXPECT_EQ(renderer.FramesRendered(), drawn) << "the frame that loaded the scene draws nothing";
    app_->RunFrame();
    EXPECT_EQ(renderer.FramesRendered(), drawn + 1);
}

TEST_F(WindowedRender, AMarkerAtPlusXShowsRightOfCentre) {
    AddGround();
    AddGlowingBox("Marker", {3.0f, 1.0f, 5.0f}, 0.5f, kMarker);

    const PixelImage picture = Frame();
    int redLeft = 0, redRight = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (!IsRed(picture.At(x, y))) continue;
            (x < picture.width / 2 ? redLeft : redRight)++;
        }
    }
    EXPECT_GT(redRight, 30) << "the marker is drawn";
    EXPECT_EQ(redLeft, 0) << "world +x must show on the right of the screen";
    // The same answer without a picture, for headless checks.
    EXPECT_GT(Camera::Main()->WorldToViewportPoint({3.0f, 1.0f, 5.0f}, 16.0f / 9.0f).x, 0.5f);
}

TEST_F(WindowedRender, AButtonHoldsItsLabelsPixelsAndDarkensWhileHeld) {
    AddGround();
    SceneObject& ui = CreateObject("UI");
    ui.AddComponent<Canvas>();  // laid out for 1280x720: half scale in this window
    SceneObject& play = CreateObject("Play", &ui.GetTransform());
    play.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {600, 200});
    play.AddComponent<Image>().color = {0.05f, 0.05f, 0.35f, 1.0f};
    play.AddComponent<Button>();
    SceneObject& label = CreateObject("Label", &play.GetTransform());
    label.AddComponent<RectTransform>().Stretch();
    Text& text = label.AddComponent<Text>();
    text.SetText("PLAY NOW");
    text.fontSize = 96;
    text.color = {1.0f, 1.0f, 0.0f, 1.0f};

    const auto yellow = [](glm::u8vec4 p) { return p.r > 180 && p.g > 180 && p.b < 90; };
    PixelImage picture = Frame();
    const Rect rect = play.GetComponent<RectTransform>()->ScreenRect();
    EXPECT_NEAR(rect.width, 300.0f, 0.5f);
    int inside = 0, outside = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (!yellow(picture.At(x, y))) continue;
            (rect.Contains({x + 0.5f, y + 0.5f}) ? inside : outside)++;
        }
    }
    EXPECT_GT(inside, 500) << "the label is drawn";
    EXPECT_EQ(outside, 0) << "and stays inside its button";
    const glm::u8vec4 idle = picture.At(static_cast<int>(rect.x) + 4, static_cast<int>(rect.y) + 4);
    EXPECT_GT(idle.b, idle.r + 40) << "the button's own colour";

    EventSystem::Current().PointerDown(0, rect.Center());
    picture = Frame();
    const glm::u8vec4 held = picture.At(static_cast<int>(rect.x) + 4, static_cast<int>(rect.y) + 4);
    EXPECT_LT(held.b, idle.b - 10) << "held down, it darkens";
    EventSystem::Current().PointerUp(0, rect.Center());
}

TEST_F(WindowedRender, ALabelsShadowFallsBelowAndRightOfItsGlyphs) {
    SceneObject& ui = CreateObject("UI");
    ui.AddComponent<Canvas>();  // laid out for 1280x720: half scale in this window
    SceneObject& back = CreateObject("Back", &ui.GetTransform());
    back.AddComponent<RectTransform>().Stretch();
    back.AddComponent<Image>().color = {0.5f, 0.5f, 0.5f, 1.0f};
    SceneObject& label = CreateObject("Label", &ui.GetTransform());
    label.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {800, 200});
    Text& text = label.AddComponent<Text>();
    text.SetText("88 km/h");
    text.fontSize = 96;
    text.color = {1.0f, 1.0f, 1.0f, 1.0f};

    struct Centroid {
        double x = 0, y = 0;
        int count = 0;
    };
    const auto measure = [&](Centroid& light, Centroid& dark) {
        const PixelImage picture = Frame();
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                const glm::u8vec4 p = picture.At(x, y);
                Centroid* c = p.r > 230 ? &light : p.r < 40 ? &dark : nullptr;
                if (!c) continue;
                c->x += x;
                c->y += y;
                ++c->count;
            }
        }
    };
    Centroid light, dark;
    measure(light, dark);
    ASSERT_GT(light.count, 500);
    EXPECT_EQ(dark.count, 0) << "no shadow unless asked for";

    text.shadowColor = {0.0f, 0.0f, 0.0f, 1.0f};
    text.shadowOffset = {8.0f, 8.0f};  // 4 px here
    light = {};
    dark = {};
    measure(light, dark);
    ASSERT_GT(dark.count, 300) << "the shadow shows where the glyphs do not cover it";
    EXPECT_GT(dark.x / dark.count, light.x / light.count + 1.0) << "to the right";
    EXPECT_GT(dark.y / dark.count, light.y / light.count + 1.0) << "and below";
}

TEST_F(WindowedRender, ATurnedWidgetIsDrawnTurnedAboutItsPivotWithItsChildren) {
    SceneObject& ui = CreateObject("UI");
    ui.AddComponent<Canvas>();
    SceneObject& wheel = CreateObject("Wheel", &ui.GetTransform());
    wheel.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {400, 40});  // 200 x 20 px across the centre
    wheel.AddComponent<Image>().color = {1.0f, 0.0f, 0.0f, 1.0f};
    SceneObject& tip = CreateObject("Tip", &wheel.GetTransform());
    tip.AddComponent<RectTransform>().Place({1.0f, 0.5f}, {40, 40});  // on the bar's right end
    tip.AddComponent<Image>().color = {0.0f, 0.0f, 1.0f, 1.0f};
    wheel.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});

    const PixelImage picture = Frame();
    const int cx = picture.width / 2, cy = picture.height / 2;
    const auto red = [](glm::u8vec4 p) { return p.r > 200 && p.g < 60 && p.b < 60; };
    const auto blue = [](glm::u8vec4 p) { return p.b > 200 && p.r < 60 && p.g < 60; };
    EXPECT_TRUE(red(picture.At(cx, cy - 70))) << "the bar now stands upright";
    EXPECT_TRUE(red(picture.At(cx, cy + 70)));
    EXPECT_FALSE(red(picture.At(cx + 70, cy))) << "and no longer lies across";
    // A quarter turn counter-clockwise carries the right end to the top.
    EXPECT_TRUE(blue(picture.At(cx, cy - 100)));
    EXPECT_FALSE(blue(picture.At(cx + 100, cy)));
}

TEST_F(WindowedRender, ATurnedButtonTakesThePointerExactlyWhereItIsDrawn) {
    SceneObject& ui = CreateObject("UI");
    ui.AddComponent<Canvas>();
    SceneObject& back = CreateObject("Back", &ui.GetTransform());
    back.AddComponent<RectTransform>().Stretch();
    back.AddComponent<Image>().color = {0.0f, 0.0f, 0.0f, 1.0f};
    SceneObject& wheel = CreateObject("Wheel", &back.GetTransform());
    wheel.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {500, 300}, {-100, 30});
    wheel.AddComponent<Image>().color = {1.0f, 0.0f, 0.0f, 1.0f};
    wheel.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 30.0f});
    SceneObject& segment = CreateObject("Segment", &wheel.GetTransform());
    segment.AddComponent<RectTransform>().Place({1.0f, 0.0f}, {220, 120}, {-40, 60});
    segment.AddComponent<Image>().color = {0.0f, 0.0f, 1.0f, 1.0f};
    segment.AddComponent<Button>();
    segment.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, -65.0f});

    const PixelImage picture = Frame();
    int drawn = 0, disagree = 0;
    for (int y = 0; y < picture.height; y += 2) {
        for (int x = 0; x < picture.width; x += 2) {
            const glm::u8vec4 p = picture.At(x, y);
            const bool blue = p.b > 127 && p.r < 128;
            const bool hit = EventSystem::Current().Raycast({x + 0.5f, y + 0.5f}).object == &segment;
            drawn += blue;
            disagree += blue != hit;
        }
    }
    EXPECT_GT(drawn, 1000) << "the segment is on the screen";
    // Only pixels the edge cuts through may be judged apart, whatever their blend.
    EXPECT_LT(disagree, drawn / 50) << disagree << " of " << drawn;
}

TEST_F(WindowedRender, RenderersSharingAMeshDrawInOneCallWhateverTheirColour) {
    QualitySettings::SetQualityLevel(1);  // no shadow pass
    AddGround();
    MeshBuilder box;
    box.Box({0.0f, 0.5f, 0.0f}, glm::vec3(0.5f), glm::vec4(1.0f));
    const auto mesh = box.Build();
    for (int i = 0; i < 40; ++i) {
        SceneObject& car = CreateObject("Car");
        // Every fourth one behind the camera, out of view.
        car.GetTransform().SetPosition({static_cast<float>(i % 5) * 2.0f - 4.0f, 0.0f, i % 4 == 3 ? -30.0f : 5.0f + static_cast<float>(i)});
        Material paint;
        paint.color = {static_cast<float>(i % 3) / 2.0f, 0.3f, 0.8f, 1.0f};
        car.AddComponent<MeshRenderer>(mesh, paint);
    }
    Frame();
    const RenderStats& stats = window_->GetRenderer().Stats();
    EXPECT_EQ(stats.drawCalls, 2) << "the ground, then all the boxes at once";
    EXPECT_EQ(stats.instances, 31);
    EXPECT_EQ(stats.culled, 10);
}

TEST_F(WindowedRender, EachQualityLevelRendersWithItsEffects) {
    AddGround();
    MeshBuilder post;
    post.Box({0.0f, 2.0f, 0.0f}, {0.3f, 2.0f, 0.3f}, glm::vec4(0.8f));
    SceneObject& object = CreateObject("Post");
    object.GetTransform().SetPosition({0.0f, 0.0f, 8.0f});
    object.AddComponent<MeshRenderer>(post.Build(), Material{});
    struct Case {
        int level;
        bool shadows;
        bool antiAliased;
        bool shadedSky;
    };
    const glm::vec3 horizon = RenderSettings::environment.skyHorizon * 255.0f;
    for (const Case c : {Case{0, false, false, false}, Case{1, false, false, false}, Case{2, true, true, true}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        QualitySettings::SetQualityLevel(c.level);
        const PixelImage picture = Frame();
        const RenderStats& stats = window_->GetRenderer().Stats();
        EXPECT_EQ(stats.shadows, c.shadows);
        EXPECT_EQ(stats.msaaSamples > 0, c.antiAliased);
        EXPECT_EQ(stats.instances, 2);
        EXPECT_TRUE(IsGreen(picture.At(picture.width / 2, picture.height - 4)));
        // Straight up the sky is the zenith's deeper blue where it is shaded, the horizon's colour where not.
        const glm::vec3 top = glm::vec3(picture.At(picture.width / 2, 1));
        const float away = glm::length(top - horizon);
        if (c.shadedSky) {
            EXPECT_GT(away, 12.0f);
        } else {
            EXPECT_LT(away, 3.0f);
        }
    }
}

// A red box turned across the sky: with 4x anti-aliasing its edges blend into the sky, the pixels
// there lying between the two colours, each the average of its samples; without, none do.
TEST_F(WindowedRender, AntiAliasedEdgesAreTheAverageOfTheirSamples) {
    SceneObject& marker = AddGlowingBox("Marker", {0.0f, 4.5f, 6.0f}, 1.5f, kMarker);
    marker.GetTransform().SetEulerAngles({0.0f, 0.0f, 25.0f});
    for (const int level : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        QualitySettings::SetQualityLevel(level);
        const PixelImage picture = Frame();
        // A pixel between a box pixel and a sky one, its red well clear of both, is a blend.
        int blended = 0, red = 0;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 1; x + 1 < picture.width; ++x) {
                const glm::u8vec4 p = picture.At(x, y);
                red += IsRed(p);
                const glm::u8vec4 left = picture.At(x - 1, y), right = picture.At(x + 1, y);
                const bool edge = IsRed(left) != IsRed(right);
                const glm::u8vec4 box = IsRed(left) ? left : right, sky = IsRed(left) ? right : left;
                blended += edge && p.r < box.r - 24 && p.r > sky.r + 24;
            }
        }
        ASSERT_GT(red, 2000) << "the box is drawn";
        if (level == 2) {
            EXPECT_GT(blended, 40);
        } else {
            EXPECT_EQ(blended, 0);
        }
    }
}

// What a level needs is made ahead on the job thread from the frame after it is chosen; the frame
// that uses it draws what a frame that made it itself draws, also when the window's size or the
// level changed in between (what was made for the old ones is not used).
TEST_F(WindowedRender, BuffersMadeAheadDrawWhatBuffersMadeInTheFrameDraw) {
    AddGround();
    MeshBuilder post;
    post.Box({0.0f, 2.0f, 0.0f}, {0.3f, 2.0f, 0.3f}, glm::vec4(0.8f));
    CreateObject("Post").AddComponent<MeshRenderer>(post.Build(), Material{}).GetTransform().SetPosition({1.0f, 0.0f, 8.0f});
    Renderer& renderer = window_->GetRenderer();
    SceneObject& camera = Camera::Main()->GetSceneObject();
    const PixelImage high = Frame();  // made in the frame: nothing was asked ahead
    QualitySettings::SetQualityLevel(1);
    const PixelImage middle = Frame();
    ASSERT_NE(high.rgba, middle.rgba);
    struct Case {
        const char* what;
        int level;
        int aheadWidth, aheadHeight;  // 0: the window's
        int finalLevel;
    };
    for (const Case c : {Case{"the window's size", 2, 0, 0, 2}, Case{"another size", 2, 320, 200, 2},
                         Case{"a level left before its first frame", 2, 0, 0, 1}}) {
        SCOPED_TRACE(c.what);
        QualitySettings::SetQualityLevel(1);
        Frame();
        QualitySettings::SetQualityLevel(c.level);
        if (c.aheadWidth > 0) renderer.PrepareAhead(c.aheadWidth, c.aheadHeight);
        camera.SetActive(false);
        app_->RunFrame();  // a frame with nothing to draw, as a loading screen's, starts the job
        camera.SetActive(true);
        if (c.finalLevel != c.level) QualitySettings::SetQualityLevel(c.finalLevel);
        EXPECT_EQ(Frame().rgba, c.finalLevel == 2 ? high.rgba : middle.rgba);
    }
}

TEST_F(WindowedRender, ASecondCameraDrawsOnlyItsLayersIntoItsCornerOverTheFirst) {
    constexpr int kPanelLayer = 5;
    AddGround();
    Camera& main = *Camera::Main();
    main.cullingMask = LayerMask{~LayerMask::Of(kPanelLayer).value};
    const auto addBox = [&](const char* name, glm::vec3 at, float half, glm::vec4 color, int layer) {
        AddGlowingBox(name, at, half, color).SetLayer(layer);
    };
    // On the panel's layer: one in the game's view (the game camera must leave it out) and one on
    // a stage far off the road, with a default-layer box in front of it that the panel must not draw.
    addBox("Hidden", {-3.0f, 1.0f, 5.0f}, 0.5f, kMarker, kPanelLayer);
    addBox("OnStage", {1000.0f, 1.0f, 5.0f}, 1.0f, kMarker, kPanelLayer);
    addBox("InFront", {1000.0f, 1.0f, 2.0f}, 0.3f, kGrass, Layers::kDefault);

    SceneObject& panelObject = CreateObject("PanelCamera");
    panelObject.GetTransform().SetPosition({1000.0f, 1.0f, -5.0f});
    Camera& panel = panelObject.AddComponent<Camera>();
    panel.depth = 1.0f;
    panel.viewport = {0.5f, 0.0f, 0.5f, 0.5f};  // the lower-right quarter
    panel.cullingMask = LayerMask::Of(kPanelLayer);

    struct Case {
        bool clearDepthOnly;
        bool groundInCorner;  // the game's picture kept under the panel, or the panel's own sky
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(testing::Message() << "clearDepthOnly " << c.clearDepthOnly);
        panel.clearDepthOnly = c.clearDepthOnly;
        const PixelImage picture = Frame();
        const int w = picture.width, h = picture.height;
        const auto inQuarter = [&](int x, int y) { return x >= w / 2 && y >= h / 2; };
        int redIn = 0, redOut = 0, greenOut = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const glm::u8vec4 p = picture.At(x, y);
                if (IsRed(p)) (inQuarter(x, y) ? redIn : redOut)++;
                if (IsGreen(p) && !inQuarter(x, y)) ++greenOut;
            }
        }
        EXPECT_GT(redIn, 1000) << "the stage's box shows in the quarter";
        EXPECT_EQ(redOut, 0) << "nothing of the panel's layer outside it";
        EXPECT_GT(greenOut, w * h / 8) << "the game camera still draws the ground";
        EXPECT_TRUE(IsRed(picture.At(w * 3 / 4, h * 3 / 4))) << "the panel leaves the default layer's box out";
        EXPECT_EQ(IsGreen(picture.At(w / 2 + 6, h - 6)), c.groundInCorner);
        EXPECT_EQ(window_->GetRenderer().Stats().shadows, true) << "the game camera keeps its shadows";
    }
}

// Each row's ink in a white-on-black picture, in pixels of full coverage.
std::vector<float> RowInk(const PixelImage& picture) {
    std::vector<float> rows(static_cast<std::size_t>(picture.height), 0.0f);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) rows[static_cast<std::size_t>(y)] += static_cast<float>(picture.At(x, y).r) / 255.0f;
    }
    return rows;
}

TEST_F(WindowedRender, SmallTextKeepsItsThinStrokesWholeWhereverItFalls) {
    SceneObject& ui = CreateObject("UI");
    ui.AddComponent<Canvas>();  // half scale: 22 canvas units are 11 px
    SceneObject& back = CreateObject("Back", &ui.GetTransform());
    back.AddComponent<RectTransform>().Stretch();
    back.AddComponent<Image>().color = {0.0f, 0.0f, 0.0f, 1.0f};
    SceneObject& label = CreateObject("Label", &back.GetTransform());
    RectTransform& place = label.AddComponent<RectTransform>();
    Text& text = label.AddComponent<Text>();
    text.fontSize = 22;
    text.color = {1.0f, 1.0f, 1.0f, 1.0f};
    text.alignment = TextAnchor::MiddleLeft;

    struct Case {
        const char* text;
        float strokes;  // how many strokes each row of the letter crosses
    };
    // A slash crosses every row at a slant, a stem straight down, a v twice: each row holds about
    // a pixel of ink per stroke at this size, the same in every row, however the letter falls
    // across the pixel grid.
    const Case cases[] = {{"/", 1.0f}, {"l", 1.0f}, {"v", 2.0f}};
    for (const Case& c : cases) {
        for (const glm::vec2 offset : {glm::vec2(0.0f), glm::vec2(0.3f, 0.7f), glm::vec2(0.55f, 0.2f)}) {
            SCOPED_TRACE(testing::Message() << c.text << " moved by " << offset.x << "," << offset.y << " px");
            place.Place({0.5f, 0.5f}, {200.0f, 60.0f}, offset * 2.0f);
            text.SetText(c.text);
            const PixelImage picture = Frame();
            const std::vector<float> rows = RowInk(picture);
            int top = -1, bottom = -1;
            for (int y = 0; y < picture.height; ++y) {
                if (rows[static_cast<std::size_t>(y)] < 0.05f) continue;
                if (top < 0) top = y;
                bottom = y;
            }
            ASSERT_GE(bottom - top, 4) << "the letter is drawn";
            // The first and last rows hold the strokes' cut ends, partly covered.
            float least = 1e9f, most = 0.0f;
            for (int y = top + 1; y < bottom; ++y) {
                const float ink = rows[static_cast<std::size_t>(y)];
                EXPECT_GE(ink, 0.6f * c.strokes) << "row " << y - top << " of the letter has a gap";
                EXPECT_LE(ink, 1.4f * c.strokes) << "row " << y - top << " of the letter";
                least = std::min(least, ink);
                most = std::max(most, ink);
            }
            EXPECT_LE(most - least, 0.25f * c.strokes) << "the stroke keeps its weight from row to row";
        }
    }
}

}
}
