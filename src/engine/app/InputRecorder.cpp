/*
 * Writes a run down as a stream of steps while it is played. The constructor writes the header and
 * a first hash and then hooks into the application's frames and devices; from there the callbacks
 * append to the writer in the order things happen. Finish unhooks everything and closes the
 * stream, and the destructor calls it, so the application, the writer, the digester and a console
 * listened to must live until then.
 */
#include "engine/app/InputRecorder.h"

#include "engine/app/Application.h"
#include "engine/app/IStateDigester.h"
#include "engine/core/Calendar.h"
#include "engine/ui/Screen.h"

namespace Korvan::Engine {

InputRecorder::InputRecorder(Application& app, ReplayWriter& writer, IStateDigester& digester, const ReplayHeader& header,
                             const Date& heldDate)
    : app_(app), writer_(writer), digester_(digester), held_(heldDate), width_(Screen::Width()), height_(Screen::Height()) {
    writer_.Begin(header);
    writer_.Hash(digester_.Digest());
    // The state before the first frame is hashed already, so a run that ends without a frame gets
    // no second hash from Finish.
    hashedLast_ = true;
    app_.SetFrameTap(this);
    if (DeviceInput* devices = app_.Backend().ScriptedDevices()) {
        // Keys already down as the window opened, and its touch screen, were taken before anything listened.
        for (int key = 0; key < static_cast<int>(Key::Count); ++key) {
            if (devices->KeyDown(static_cast<Key>(key))) {
                writer_.Device({.kind = DeviceEvent::Kind::KeyHeld, .code = static_cast<std::uint8_t>(key), .down = true});
            }
        }
        if (devices->TouchScreen()) writer_.Device({.kind = DeviceEvent::Kind::TouchScreen});
        devices->SetSink(this);
    }
}

InputRecorder::~InputRecorder() { Finish(); }

void InputRecorder::Listen(AutomationConsole& console) {
    console_ = &console;
    console.SetLineSink(this);
}

void InputRecorder::Finish() {
    if (finished_) return;
    finished_ = true;
    app_.SetFrameTap(nullptr);
    if (DeviceInput* devices = app_.Backend().ScriptedDevices()) devices->SetSink(nullptr);
    if (console_) console_->SetLineSink(nullptr);
    // After 150 frames the hashes stand at 0, 60 and 120, and this adds the one at 150; after 120
    // frames the last is written already.
    if (!hashedLast_) writer_.Hash(digester_.Digest());
    writer_.End();
}

void InputRecorder::FrameInput(float& frameSeconds) {
    // The clock's day is read here once a frame and held for the frame, so that the replay can
    // give the game the same day at the same frame.
    if (const Date today = Calendar::SystemToday(); !(today == held_)) {
        held_ = today;
        Calendar::HoldSystemDate(today);
        writer_.Date(today.ToIsoText());
    }
    // Written ahead of the frame, as the date is, so that the replay changes the size before it
    // runs that frame.
    if (Screen::Width() != width_ || Screen::Height() != height_) {
        width_ = Screen::Width();
        height_ = Screen::Height();
        writer_.Screen(width_, height_);
    }
    writer_.Frame(frameSeconds);
    hashedLast_ = false;
}

void InputRecorder::FrameEnded() {
    if (writer_.Frames() % kHashFrames != 0) return;
    writer_.Hash(digester_.Digest());
    hashedLast_ = true;
}

void InputRecorder::DeviceChanged(const DeviceEvent& event) { writer_.Device(event); }

void InputRecorder::CommandRan(std::string_view line) { writer_.Command(line); }

}
