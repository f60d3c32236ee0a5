/*
 * Opens the SDL window and its OpenGL context, turns SDL's events into the game's device input,
 * paces frames and draws them. Create builds the parts in the order they depend on each other, and
 * the destructor takes them down while the context still exists. PollInput feeds keys,
 * controllers, mouse and fingers into devices_, FrameSeconds gives the frame's length, and Render
 * draws and swaps. Render and EndUndrawnFrame both finish with BeginFrame on devices_, so a frame
 * ends with one or the other. With options_.deviceInput off, the quit event is the only one acted
 * on.
 */
#include "engine/app/WindowBackend.h"

#include "engine/app/GlJobThread.h"
#include "engine/app/SdlKeys.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/QualitySettings.h"
#include "engine/input/Input.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/render/Font.h"
#include "engine/render/PixelImage.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiPainter.h"
#include "engine/ui/Screen.h"

#include <SDL.h>
#include <epoxy/gl.h>
#ifdef __EMSCRIPTEN__
#include "engine/app/WebCanvas.h"
#endif
#include <fmt/format.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <future>
#include <system_error>
#include <vector>

namespace Korvan::Engine {

namespace {

// SDL counts the starts of each subsystem, so the destructor must quit exactly the set that Create
// started.
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS;

// out is set only when the result is true, so a caller must test that before reading it. Buttons
// outside the list are ignored.
bool MapButton(Uint8 button, PadButton& out) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: out = PadButton::A; return true;
        case SDL_CONTROLLER_BUTTON_B: out = PadButton::B; return true;
        case SDL_CONTROLLER_BUTTON_X: out = PadButton::X; return true;
        case SDL_CONTROLLER_BUTTON_Y: out = PadButton::Y; return true;
        case SDL_CONTROLLER_BUTTON_START: out = PadButton::Start; return true;
        case SDL_CONTROLLER_BUTTON_BACK: out = PadButton::Back; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = PadButton::DPadLeft; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = PadButton::DPadRight; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: out = PadButton::DPadUp; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = PadButton::DPadDown; return true;
        default: return false;
    }
}

// The same contract as MapButton. The right stick has no case here, so its motion is dropped.
bool MapAxis(Uint8 axis, PadAxis& out) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: out = PadAxis::LeftX; return true;
        case SDL_CONTROLLER_AXIS_LEFTY: out = PadAxis::LeftY; return true;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: out = PadAxis::TriggerLeft; return true;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: out = PadAxis::TriggerRight; return true;
        default: return false;
    }
}

}

// The SDL handles and the bookkeeping that goes with them. The handles start null and initialised
// starts false, so when Create gives up half way the destructor releases only what was really
// made.
struct WindowBackend::Sdl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::vector<SDL_GameController*> controllers;
    std::array<SDL_FingerID, DeviceInput::kMaxPointers - 1> fingers{};  // pointer id n + 1 follows fingers[n]
    // Kept apart from the IDs, so that no ID value has to stand for an empty slot.
    std::array<bool, DeviceInput::kMaxPointers - 1> fingerUsed{};
    bool initialised = false;

    // Finds the slot a finger already has, or with claim gives it the first free one; -1 if it has
    // none or all are taken. A slot stays with its finger until it lifts: with fingers in slots 0
    // and 1, lifting the first frees 0 for the next touch while the other remains pointer 2.
    int FingerSlot(SDL_FingerID finger, bool claim) {
        for (std::size_t i = 0; i < fingers.size(); ++i) {
            if (fingerUsed[i] && fingers[i] == finger) return static_cast<int>(i);
        }
        if (!claim) return -1;
        for (std::size_t i = 0; i < fingers.size(); ++i) {
            if (!fingerUsed[i]) {
                fingerUsed[i] = true;
                fingers[i] = finger;
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // Opens a controller that has just been plugged in, unless it is open already.
    void OpenController(int deviceIndex) {
        // A device index shifts as controllers come and go, while the instance ID stays the same
        // for as long as one is connected, so only the ID can tell whether it is open already.
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
        for (SDL_GameController* known : controllers) {
            if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(known)) == id) return;
        }
        if (SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex)) {
            controllers.push_back(controller);
            Log::Info("controller connected: {}", SDL_GameControllerName(controller) ? SDL_GameControllerName(controller) : "unnamed");
        }
    }

    // Takes an instance ID, not a device index. An ID that was never opened is ignored.
    void CloseController(SDL_JoystickID id) {
        for (auto it = controllers.begin(); it != controllers.end(); ++it) {
            if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == id) {
                SDL_GameControllerClose(*it);
                // The erase invalidates the iterator, so the loop must be left straight after it.
                controllers.erase(it);
                Log::Info("controller disconnected");
                return;
            }
        }
    }

    // A touch as pointer 1 and up, at its place on the drawable.
    void AddFinger(const SDL_TouchFingerEvent& touch, Uint32 type, glm::ivec2 drawable, DeviceInput& devices) {
        // Only a finger going down may claim a slot. Moves and lifts of a finger that found none
        // free are dropped, so a pointer never starts in the middle of a touch.
        const int slot = FingerSlot(touch.fingerId, type == SDL_FINGERDOWN);
        if (slot < 0) return;
        const PointerInput::Phase phase = type == SDL_FINGERDOWN  ? PointerInput::Phase::Down
                                          : type == SDL_FINGERUP ? PointerInput::Phase::Up
                                                                 : PointerInput::Phase::Move;
        // SDL gives touches from 0 to 1 across the window: (0.5, 0.25) on a 1920x1080 drawable is
        // pixel (960, 270).
        devices.AddPointer({slot + 1, phase, glm::vec2(touch.x, touch.y) * glm::vec2(drawable)});
        // Freed only after the Up has been passed on under the slot's pointer id.
        if (phase == PointerInput::Phase::Up) fingerUsed[static_cast<std::size_t>(slot)] = false;
    }

    // From window points to drawable pixels, the UI's own units, also on a high-DPI screen.
    glm::vec2 ToPixels(glm::ivec2 drawable) const {
        // A 1280x720 window with a 2560x1440 drawable gives (2, 2). The lower bound of 1 keeps a
        // window of no size from dividing by zero.
        int windowW = 1, windowH = 1;
        SDL_GetWindowSize(window, &windowW, &windowH);
        return {static_cast<float>(drawable.x) / static_cast<float>(std::max(windowW, 1)),
                static_cast<float>(drawable.y) / static_cast<float>(std::max(windowH, 1))};
    }
};

WindowBackend::WindowBackend() : sdl_(std::make_unique<Sdl>()) {}

// Returns null with the reason in error if a step fails; the half-built backend is then destroyed
// on the way out, which undoes the steps already done. Much of the order is fixed: hints and
// environment before SDL starts, attributes before the window, the context before anything that
// calls GL.
std::unique_ptr<WindowBackend> WindowBackend::Create(const WindowOptions& options, std::string& error) {
    std::unique_ptr<WindowBackend> backend(new WindowBackend());
    backend->options_ = options;
    Sdl& sdl = *backend->sdl_;
    // SDL reads this one as its video system starts, so it has to be set before SDL_InitSubSystem.
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    // Fingers arrive as fingers only: a touch must not also press the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The other way round too: the mouse must not also arrive as a finger.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
#ifndef __EMSCRIPTEN__
    // SDL reads the class from the environment when the video system starts.
    if (!options.windowClass.empty()) {
        // The final 0 keeps a value the user has already set in the environment.
        setenv("SDL_VIDEO_X11_WMCLASS", options.windowClass.c_str(), 0);
        setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.windowClass.c_str(), 0);
    }
#endif
    // The font's files are read while the driver loads and the window opens.
#ifdef __EMSCRIPTEN__
    constexpr std::launch kFontRead = std::launch::deferred;  // the page has no threads
#else
    constexpr std::launch kFontRead = std::launch::async;
#endif
    // If Create returns early while the read is running on its own thread, this future's
    // destructor waits for it to end. A deferred read that nobody asks for never runs.
    std::future<Font::Source> font;
    try {
        font = std::async(kFontRead, Font::Read, Font::DefaultFile());
    } catch (const std::system_error&) {
        font = std::async(std::launch::deferred, Font::Read, Font::DefaultFile());  // no thread to spare
    }
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        error = fmt::format("no display for a window ({})", SDL_GetError());
        return nullptr;
    }
    sdl.initialised = true;
#ifdef __EMSCRIPTEN__
    // WebGL 2: OpenGL ES 3.0, which the shaders are written for too.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
#endif
    // The buffer attributes choose the window's pixel format, so they too must be set before
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
#ifdef __EMSCRIPTEN__
    // The canvas follows the page's size; WebCanvas sets its pixel ratio, capped, not SDL.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
#else
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#endif
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // A zero or negative size from the options opens a 64x64 window.
    const int width = std::max(options.width, 64), height = std::max(options.height, 64);
    sdl.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!sdl.window) {
        error = fmt::format("no window with OpenGL ({})", SDL_GetError());
        return nullptr;
    }
    sdl.context = SDL_GL_CreateContext(sdl.window);
    if (!sdl.context) {
        error = fmt::format("no OpenGL 3.3 core context ({})", SDL_GetError());
        return nullptr;
    }
#ifdef __EMSCRIPTEN__
    // The browser paces frames to the display through its animation frames (WebMainLoop).
    backend->vsync_ = true;
#else
    // epoxy gives major times ten plus minor: 46 is 4.6, and 32 is refused with "3.2" in the
    // message. It needs a current context, which SDL_GL_CreateContext has just made.
    if (epoxy_gl_version() < 33) {
        error = fmt::format("no OpenGL 3.3 core context (the driver offers {}.{})", epoxy_gl_version() / 10,
                            epoxy_gl_version() % 10);
        return nullptr;
    }
    // -1 asks for adaptive vsync, which lets a late frame through without waiting for the next
    // refresh; plain vsync is tried only if the driver refuses that.
    if (options.vsync && (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0)) {
        backend->vsync_ = true;
    } else {
        SDL_GL_SetSwapInterval(0);
        if (options.vsync) Log::Info("vsync is not available ({}); frames are paced by the clock", SDL_GetError());
    }
#endif
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(sdl.window);
    // SDL reports a rate of 0 when it is unknown; targetFrame_ then keeps its initial value. At
    // 144 Hz it becomes about 6.9 ms.
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
        backend->targetFrame_ = 1.0 / static_cast<double>(mode.refresh_rate);
    }
#ifndef __EMSCRIPTEN__
    // Made before the renderer, whose Init is handed it. In the browser gpuJobs_ stays null and
    // Init gets that instead.
    backend->gpuJobs_ = std::make_unique<GlJobThread>(sdl.window, sdl.context);
#endif
    backend->renderer_ = std::make_unique<Renderer>();
    if (!backend->renderer_->Init(error, backend->gpuJobs_.get())) return nullptr;
    // A level's buffers and programs are made on the job thread from the frame after it is chosen
    // (at start, as the settings load) while the main thread draws the loading screen and loads the menu.
    WindowBackend* window = backend.get();
    // The handler holds a bare pointer to the backend. Moving the unique_ptr out to the caller
    // does not move the object, and the destructor disconnects the handler before the renderer
    // goes.
    backend->qualityChanged_ = QualitySettings::Changed().Connect([window](int, bool) {
        const glm::ivec2 size = window->DrawableSize();
        window->renderer_->PrepareAhead(size.x, size.y);
    });
    backend->painter_ = std::make_unique<UiPainter>();
    // get() waits for the font's files, or reads them here if the read was deferred. It can be
    // called only once, as it empties the future.
    if (!backend->painter_->Init(error, font.get())) return nullptr;
    backend->canvases_ = std::make_unique<CanvasRenderer>();
    const std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    backend->graphicsName_ = fmt::format("OpenGL {} on {}", reinterpret_cast<const char*>(glGetString(GL_VERSION)), renderer);
    Log::Debug("window {}x{}: {}", width, height, backend->graphicsName_);
    // llvmpipe and softpipe are Mesa's software renderers, which draw on the CPU.
    backend->software_ = renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos;
    backend->lastCounter_ = SDL_GetPerformanceCounter();
    // Set once no later step can fail; the destructor sets it back.
    Screen::SetDrawn(true);
    // A key already down as the window opens is down from the first frame.
    SDL_PumpEvents();
    // SDL_PumpEvents refreshes SDL's keyboard state, which this reads, and leaves the events in
    // the queue for PollInput.
    if (options.deviceInput) backend->TakeHeldKeys();
    // A phone or a touch screen shows its thumb controls from the start; a plain desktop at a first touch.
    if (options.deviceInput && HasTouchScreen()) backend->devices_.SetTouchScreen();
    return backend;
}

WindowBackend::~WindowBackend() {
    Screen::SetDrawn(false);
    Sdl& sdl = *sdl_;
    // First of all, as the handler uses renderer_, which is about to go.
    QualitySettings::Changed().Disconnect(qualityChanged_);
    // GL objects go while their context is still current.
    painter_.reset();
    renderer_.reset();
    // After the renderer, which was given a pointer to it, and before the window and context it
    // was made from.
    gpuJobs_.reset();
    for (SDL_GameController* controller : sdl.controllers) SDL_GameControllerClose(controller);
    if (sdl.context) SDL_GL_DeleteContext(sdl.context);
    if (sdl.window) SDL_DestroyWindow(sdl.window);
    if (sdl.initialised) SDL_QuitSubSystem(kSubsystems);
}

// At least 1 each way, so callers can divide by it. In the browser it is the size of the last Fit,
// not a fresh measurement.
glm::ivec2 WindowBackend::DrawableSize() const {
#ifdef __EMSCRIPTEN__
    return WebCanvas::Size();
#else
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(sdl_->window, &w, &h);
    return {std::max(w, 1), std::max(h, 1)};
#endif
}

bool WindowBackend::Fullscreen() const {
    // SDL's desktop full screen flag is the plain full screen bit plus another, so the whole mask
    // is compared; a non-zero test would also accept exclusive full screen.
    return (SDL_GetWindowFlags(sdl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

// A refusal is only logged. No flag is kept here, so Fullscreen() goes on telling what SDL really
// did.
void WindowBackend::SetFullscreen(bool fullscreen) {
    if (SDL_SetWindowFullscreen(sdl_->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warn("full screen cannot be {} ({})", fullscreen ? "entered" : "left", SDL_GetError());
    }
}

void WindowBackend::PollInput() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(&event);
#ifdef __EMSCRIPTEN__
    // Before DrawableSize below, which in the browser only repeats what Fit stored.
    WebCanvas::Fit();
#endif
    // A replay's screen is the recorded one, and its keys are the recorded ones.
    if (!options_.deviceInput) return;
    const glm::ivec2 size = DrawableSize();
    // Comparing sizes at every poll catches whatever changes the drawable, with no need for a
    // resize event. A switch of full screen made below reaches Screen at a later poll.
    if (size.x != Screen::Width() || size.y != Screen::Height()) Screen::SetSize(size.x, size.y);
    if (devices_.Pressed(DeviceAction::Fullscreen)) SetFullscreen(!Fullscreen());
    // Only noted here; Render takes the picture once the frame has been drawn.
    if (devices_.Pressed(DeviceAction::Screenshot)) screenshotDue_ = true;
}

bool WindowBackend::HasTouchScreen() {
#ifdef __EMSCRIPTEN__
    // The page's SDL adds its touch device only at the first touch: ask the browser.
    return WebCanvas::TouchScreen();
#else
    // A touchpad is a touch device too, but not one the thumb controls are for.
    for (int i = 0; i < SDL_GetNumTouchDevices(); ++i) {
        if (SDL_GetTouchDeviceType(SDL_GetTouchDevice(i)) == SDL_TOUCH_DEVICE_DIRECT) return true;
    }
    return false;
#endif
}

// The state array belongs to SDL and must not be freed.
void WindowBackend::TakeHeldKeys() {
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    SdlKeys::TakeHeld(state, count, devices_);
}

// raw points to an SDL_Event; PollInput reuses the same one for the next event, so no pointer into
// it may be kept.
void WindowBackend::HandleEvent(const void* raw) {
    const SDL_Event& event = *static_cast<const SDL_Event*>(raw);
    Sdl& sdl = *sdl_;
    // Taken before the device check below, so the window can be closed even when device input is
    // off.
    if (event.type == SDL_QUIT) quit_ = true;
    if (!options_.deviceInput) return;
    switch (event.type) {
        case SDL_WINDOWEVENT:
            // Key releases go to the window that has the focus, so without this a key let go
            // elsewhere would stay held here.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) devices_.ReleaseAll();
            // Keys held as the focus comes back are down; a press SDL reports for them after that presses nothing.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) TakeHeldKeys();
            if (event.window.event == SDL_WINDOWEVENT_LEAVE) devices_.MouseLeft();
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            Key key;
            // Auto-repeat is skipped, so holding a key down counts as one press.
            if (event.key.repeat == 0 && SdlKeys::Map(event.key.keysym.scancode, key)) devices_.SetKey(key, event.type == SDL_KEYDOWN);
            break;
        }
        // On arrival which is a device index; on removal it is an instance ID.
        case SDL_CONTROLLERDEVICEADDED: sdl.OpenController(event.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED:
            sdl.CloseController(event.cdevice.which);
            // Button and axis calls name no controller, so all open ones feed a single pad. The
            // one that left can no longer report its own releases.
            devices_.ReleasePad();
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            PadButton button;
            if (MapButton(event.cbutton.button, button)) devices_.SetPadButton(button, event.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            PadAxis axis;
            // Full right is 32767, giving 1. Full left is -32768, giving slightly less than -1.
            // SDL's triggers run from 0 up, so they give 0 to 1.
            if (MapAxis(event.caxis.axis, axis)) devices_.SetPadAxis(axis, static_cast<float>(event.caxis.value) / 32767.0f);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // The mouse is pointer 0, left button only. Mouse events that SDL makes from a touch
            // are left out, as AddFinger already handles the finger.
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                const glm::vec2 at = glm::vec2(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
                // Mouse events come in window points: a click at (100, 50) with a scale of 2 lands
                // on pixel (200, 100).
                devices_.AddPointer({0, event.type == SDL_MOUSEBUTTONDOWN ? PointerInput::Phase::Down : PointerInput::Phase::Up,
                                     at * sdl.ToPixels(DrawableSize())});
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                const glm::vec2 at = glm::vec2(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
                devices_.AddPointer({0, PointerInput::Phase::Move, at * sdl.ToPixels(DrawableSize())});
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: sdl.AddFinger(event.tfinger, event.type, DrawableSize(), devices_); break;
        default: break;
    }
}

// The length of the frame in seconds. A fixed length from the options is returned at once, without
// reading the clock or waiting; otherwise, outside the browser, this call also holds the game to
// its pace.
float WindowBackend::FrameSeconds() {
    if (options_.fixedFrameSeconds > 0.0f) return options_.fixedFrameSeconds;
    if (!clockStarted_) {
        // The time spent loading before the first frame is no part of the game's.
        clockStarted_ = true;
        lastCounter_ = SDL_GetPerformanceCounter();
        // There is no earlier frame to measure from, so the first one counts as one display
        // refresh.
        return static_cast<float>(targetFrame_);
    }
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const auto since = [&] { return static_cast<double>(SDL_GetPerformanceCounter() - lastCounter_) / frequency; };
#ifdef __EMSCRIPTEN__
    // The browser's animation frames pace the game; waiting here would only stall the page.
    const double frame = since();
    lastCounter_ = SDL_GetPerformanceCounter();
    WebCanvas::NoteFrame(frame);
    return static_cast<float>(frame);
#else
    // With vsync the swap already waits; the clock only catches a driver that claims vsync and does not.
    const double pace = vsync_ ? targetFrame_ * 0.9 : targetFrame_;
    double elapsed = since();
    while (elapsed < pace) {
        const double remaining = pace - elapsed;
        // A sleep can run over, so it stops 1 ms early and the rest is spent polling the counter.
        // With 10 ms left it sleeps 9; with 2 ms or less it does not sleep at all.
        if (remaining > 0.002) SDL_Delay(static_cast<Uint32>((remaining - 0.001) * 1000.0));
        elapsed = since();
    }
    lastCounter_ = SDL_GetPerformanceCounter();
    return static_cast<float>(elapsed);
#endif
}

// Draws the scene and then the UI over it into the back buffer, without swapping, so Render and
// Capture can share it. All painting has to fall between the painter's Begin and End.
void WindowBackend::Draw() {
    const glm::ivec2 size = DrawableSize();
    renderer_->Render(size.x, size.y);
    painter_->Begin(size.x, size.y);
    canvases_->Paint(*painter_, devices_.MousePosition());
    paintUi_.Emit(*painter_);
    painter_->End();
}

void WindowBackend::Render() {
    Draw();
    if (screenshotDue_) {
        // Cleared before saving, so a failed save is not tried again at every frame.
        screenshotDue_ = false;
        SaveF12Screenshot();
    }
    // After the screenshot, because a swap leaves the back buffer's contents undefined.
    SDL_GL_SwapWindow(sdl_->window);
    // The frame has seen this frame's presses and pointer events.
    devices_.BeginFrame();
}

// For a frame that skips Render: input still has to move on, or the next frame would see the same
// presses again.
void WindowBackend::EndUndrawnFrame() { devices_.BeginFrame(); }

// Draws the frame anew and reads it back without showing it, so it does not depend on what an
// earlier swap left behind. A screenshot asked for by key therefore draws its frame twice.
bool WindowBackend::Capture(PixelImage& out) {
    Draw();
    const glm::ivec2 size = DrawableSize();
    out = PixelImage(size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // Rows are packed with no padding, as the row arithmetic below assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    // GL's rows start at the bottom.
    const std::size_t row = static_cast<std::size_t>(size.x) * 4;
    std::vector<std::uint8_t> swap(row);
    // Swaps rows from the outside in. With 5 rows, 0 and 4 change places, then 1 and 3, and row 2
    // stays.
    for (int y = 0; y < size.y / 2; ++y) {
        std::uint8_t* top = &out.rgba[static_cast<std::size_t>(y) * row];
        std::uint8_t* bottom = &out.rgba[static_cast<std::size_t>(size.y - 1 - y) * row];
        std::memcpy(swap.data(), top, row);
        std::memcpy(top, bottom, row);
        std::memcpy(bottom, swap.data(), row);
    }
    for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;  // a screenshot is opaque
    // GL keeps an error until it is asked for, so one raised while drawing also makes this false.
    return glGetError() == GL_NO_ERROR;
}

// Blocks until the GPU has carried out every command issued so far.
void WindowBackend::Finish() { glFinish(); }

bool WindowBackend::SaveScreenshot(const std::filesystem::path& file, std::string& error) {
    PixelImage picture;
    if (!Capture(picture)) {
        error = "the frame could not be read back from the GPU";
        return false;
    }
    if (!picture.SavePng(file, error)) return false;
    Log::Info("screenshot saved to {}", file.string());
    return true;
}

std::filesystem::path WindowBackend::ScreenshotDirectory() { return Paths::DataDir() / "screenshots"; }

// Saves under a name made from the UTC time, so names sort by time whatever the local clock does.
// A failure is logged and the game goes on.
void WindowBackend::SaveF12Screenshot() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    const std::filesystem::path dir = ScreenshotDirectory();
    std::filesystem::path file = dir / fmt::format("korvan-{}.png", stamp);
    // The stamp counts whole seconds, so a second picture within the same one gets -2 after it,
    // the next -3; the search stops at -999.
    for (int n = 2; std::filesystem::exists(file) && n < 1000; ++n) file = dir / fmt::format("korvan-{}-{}.png", stamp, n);
    std::string error;
    if (!SaveScreenshot(file, error)) Log::Error("screenshot {} not saved: {}", file.string(), error);
}

}
