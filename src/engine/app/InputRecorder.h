#pragma once
#include "engine/app/AutomationConsole.h"
#include "engine/app/DeviceEvent.h"
#include "engine/app/IFrameTap.h"
#include "engine/app/ReplayWriter.h"
#include "engine/core/Date.h"

namespace Korvan::Engine {

class Application;
class IStateDigester;

// `--record`: writes down everything that reaches the game, where it enters: each change of the
// devices, each console line that ran, the day when the system clock moves on, the window's
// size, and each frame with its length; and the state hash every kHashFrames frames. It only
// watches: a recorded run is the run it would have been without it.
class InputRecorder final : public IFrameTap, public IDeviceEventSink, public AutomationConsole::LineSink {
public:
    static constexpr int kHashFrames = 60;

    // Writes the header and the hash of the state before the first frame, and taps the
    // application's frames and devices until Finish. heldDate: the system clock's day the
    // calendar holds since the start (Calendar::HoldSystemDate).
    InputRecorder(Application& app, ReplayWriter& writer, IStateDigester& digester, const ReplayHeader& header,
                  const Date& heldDate);
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;
    ~InputRecorder() override;

    // Listens to a console's lines too (before its script runs).
    void Listen(AutomationConsole& console);
    // The last hash and the end; the tap comes off. Called again, nothing.
    void Finish();

    void FrameInput(float& frameSeconds) override;
    void FrameEnded() override;
    void DeviceChanged(const DeviceEvent& event) override;
    void CommandRan(std::string_view line) override;

private:
    Application& app_;
    ReplayWriter& writer_;
    IStateDigester& digester_;
    AutomationConsole* console_ = nullptr;
    Date held_;
    int width_, height_;  // the screen as last written
    bool finished_ = false;
    bool hashedLast_ = false;  // the last frame's hash is written already
};

}
