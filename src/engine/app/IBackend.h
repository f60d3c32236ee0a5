#pragma once
#include "engine/app/DeviceInput.h"

#include <filesystem>
#include <string>

namespace Korvan::Engine {

// What differs between the windowed and the headless game: where input and frame time come from,
// and whether anything is drawn.
class IBackend {
public:
    virtual ~IBackend() = default;
    virtual void PollInput() = 0;
    // Unscaled length of the frame about to run, s.
    virtual float FrameSeconds() = 0;
    virtual void Render() {}
    // Ends a frame whose picture nobody is shown: a scene loaded at its end has had no Start or
    // Update yet, and drawing it would cost a frame for a picture of nothing set up.
    virtual void EndUndrawnFrame() { Render(); }
    // The keys, controllers and pointers as of the last PollInput; at rest when there are none.
    virtual const DeviceInput& Devices() const {
        static const DeviceInput atRest;
        return atRest;
    }
    // The device state a script may press keys on (the console's `key`), or nullptr. A press made
    // between frames is seen by the next frame.
    virtual DeviceInput* ScriptedDevices() { return nullptr; }
    // What draws the frames, for the log: the GL version and renderer; empty when nothing is drawn.
    virtual std::string GraphicsName() const { return {}; }
    // The picture is drawn by a software renderer (Mesa's llvmpipe or softpipe), not a GPU.
    virtual bool SoftwareRenderer() const { return false; }
    // The window was closed, or the system asked the game to end.
    virtual bool QuitRequested() const { return false; }
    // Draws the scene as it is now and saves it as a PNG; false with error set when there is no
    // picture to take (headless) or the file cannot be written.
    virtual bool SaveScreenshot(const std::filesystem::path& file, std::string& error) {
        (void)file;
        error = "there is no window to take a screenshot of (the game runs headless)";
        return false;
    }
};

}
