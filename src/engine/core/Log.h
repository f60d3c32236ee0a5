#pragma once
#include <fmt/format.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace Korvan::Engine {

// The game's debug log: information, warning and error lines, on spdlog behind this header.
class Log final {
public:
    enum class Level { Trace, Debug, Info, Warn, Error, Off };
    using Listener = std::function<void(Level, std::string_view)>;

    template <class... A>
    static void Info(fmt::format_string<A...> f, A&&... args) {
        Write(Level::Info, fmt::format(f, std::forward<A>(args)...));
    }
    template <class... A>
    static void Warn(fmt::format_string<A...> f, A&&... args) {
        Write(Level::Warn, fmt::format(f, std::forward<A>(args)...));
    }
    template <class... A>
    static void Error(fmt::format_string<A...> f, A&&... args) {
        Write(Level::Error, fmt::format(f, std::forward<A>(args)...));
    }
    template <class... A>
    static void Debug(fmt::format_string<A...> f, A&&... args) {
        if (level_ <= Level::Debug || listener_) Write(Level::Debug, fmt::format(f, std::forward<A>(args)...));
    }

    static void Write(Level level, std::string_view message);
    // Every line at or above the level goes to standard error and, once a file is open, to it.
    static void SetLevel(Level level);
    // Also writes to file, rotated: when it would grow past maxBytes it becomes file.1 (file.1
    // becomes file.2, and so on) and the oldest of keepFiles goes. False, with error set, when it
    // cannot be opened; the log goes on to standard error alone.
    static bool OpenFile(const std::string& file, std::size_t maxBytes, std::size_t keepFiles, std::string& error);
    static void CloseFile();
    static Level GetLevel() { return level_; }
    // "trace", "debug", "info", "warn", "error", "off"; false for anything else.
    static bool ParseLevel(std::string_view text, Level& out);
    // Tests watch the log through this; one listener at a time, empty to remove. Sees every line
    // whatever the level.
    static void SetListener(Listener listener);

private:
    static inline Level level_ = Level::Info;
    static inline Listener listener_;
};

}
