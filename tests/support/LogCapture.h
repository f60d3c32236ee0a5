/*
 * Lets a test check what was logged, by listening to the engine's log for as long as the object
 * lives and sorting lines by level on request.
 */
#pragma once
#include "engine/core/Log.h"

#include <string>
#include <utility>
#include <vector>

namespace Korvan::Testing {

// Collects the log lines written while it lives.
class LogCapture {
public:
    LogCapture() {
        Engine::Log::SetListener([this](Engine::Log::Level level, std::string_view line) {
            // Copies the text, since a view need not outlive the call.
            lines_.emplace_back(level, std::string(line));
        });
    }
    // Sets an empty listener, not an earlier one, so use one capture at a time.
    ~LogCapture() { Engine::Log::SetListener({}); }
    // The listener holds this object's address, so it must not be copied.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Lines(Engine::Log::Level level) const {
        std::vector<std::string> out;
        for (const auto& [l, text] : lines_) {
            if (l == level) out.push_back(text);
        }
        return out;
    }
    std::vector<std::string> Errors() const { return Lines(Engine::Log::Level::Error); }
    std::vector<std::string> Warnings() const { return Lines(Engine::Log::Level::Warn); }
    void Clear() { lines_.clear(); }

private:
    std::vector<std::pair<Engine::Log::Level, std::string>> lines_;
};

}
