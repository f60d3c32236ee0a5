#pragma once
#include <fmt/format.h>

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
    static void SetLevel(Level level);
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
