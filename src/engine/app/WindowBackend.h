#pragma once
#include "engine/app/DeviceInput.h"
#include "engine/app/IBackend.h"
#include "engine/app/WindowOptions.h"
#include "engine/core/Signal.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace Korvan::Engine {

class CanvasRenderer;
class GlJobThread;
class Renderer;
class UiPainter;
struct PixelImage;

// The desktop back end: an SDL window with an OpenGL 3.3 core context, real frame time paced to
// the display, keyboard, game controllers (plugged in at any time), mouse and touch, and the
// renderer and UI painter drawing into it. F11 toggles full screen and F12 saves a screenshot.
class WindowBackend final : public IBackend {
public:
    // nullptr, with error saying why, when there is no display or no GL 3.3 core context.
    static std::unique_ptr<WindowBackend> Create(const WindowOptions& options, std::string& error);
    WindowBackend(const WindowBackend&) = delete;
    WindowBackend& operator=(const WindowBackend&) = delete;
    ~WindowBackend() override;

    void PollInput() override;
    float FrameSeconds() override;
    void Render() override;
    void EndUndrawnFrame() override;
    const DeviceInput& Devices() const override { return devices_; }
    DeviceInput* ScriptedDevices() override { return &devices_; }
    bool QuitRequested() const override { return quit_; }
    bool SoftwareRenderer() const override { return software_; }
    bool SaveScreenshot(const std::filesystem::path& file, std::string& error) override;

    // The drawing area in pixels (larger than the window's size in points on a high-DPI screen).
    glm::ivec2 DrawableSize() const;
    bool Fullscreen() const;
    void SetFullscreen(bool fullscreen);
    bool VsyncEnabled() const { return vsync_; }

    // Draws the scene and the UI as they are now into the back buffer and reads it (rows from the
    // top). Nothing is presented.
    bool Capture(PixelImage& out);
    // Waits for the GPU to finish what it was given (benchmarks).
    void Finish();

    Renderer& GetRenderer() { return *renderer_; }
    std::string GraphicsName() const override { return graphicsName_; }
    UiPainter& Painter() { return *painter_; }
    // Called every frame after the scene and the canvases are drawn, between the painter's Begin
    // and End: overlays (the frame counter) draw here.
    Signal<UiPainter&>& PaintUi() { return paintUi_; }
    // Where F12 puts its pictures: screenshots/ in the data directory.
    static std::filesystem::path ScreenshotDirectory();

private:
    struct Sdl;
    WindowBackend();

    void Draw();
    void HandleEvent(const void* event);
    void TakeHeldKeys();
    static bool HasTouchScreen();
    void SaveF12Screenshot();

    std::unique_ptr<Sdl> sdl_;
    std::unique_ptr<GlJobThread> gpuJobs_;
    std::unique_ptr<Renderer> renderer_;
    Signal<int, bool>::Handle qualityChanged_ = 0;
    std::string graphicsName_;
    std::unique_ptr<UiPainter> painter_;
    std::unique_ptr<CanvasRenderer> canvases_;
    Signal<UiPainter&> paintUi_;
    DeviceInput devices_;
    WindowOptions options_;
    std::uint64_t lastCounter_ = 0;
    double targetFrame_ = 1.0 / 60.0;  // s, the display's refresh interval
    bool vsync_ = false;
    bool software_ = false;
    bool clockStarted_ = false;
    bool quit_ = false;
    bool screenshotDue_ = false;
};

}
