/*
 * Puts Log on a single spdlog logger that writes to standard error and, while a file is open, to a
 * rotating file too. Write hands each line to the listener, then filters it by level and passes it
 * to the logger. The level is held both in level_ and in the logger, so change it through
 * SetLevel, which sets the two together.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>

namespace Korvan::Engine {

namespace {
spdlog::logger& Logger() {
    // Every line goes to stderr so that the console's standard output stays pure JSON.
    static auto logger = [] {
        // Registers the name with spdlog, which throws if it is taken; the static initialiser
        // makes sure this runs once.
        auto l = spdlog::stderr_color_mt("korvan");
        l->set_pattern("[%H:%M:%S.%e] [%l] %v");
        l->set_level(spdlog::level::info);
        return l;
    }();
    return *logger;
}

// Null while no file is open. Kept apart so that CloseFile can tell this sink from the others.
std::shared_ptr<spdlog::sinks::rotating_file_sink_mt>& FileSink() {
    static std::shared_ptr<spdlog::sinks::rotating_file_sink_mt> sink;
    return sink;
}

spdlog::level::level_enum ToSpd(Log::Level level) {
    switch (level) {
        case Log::Level::Trace: return spdlog::level::trace;
        case Log::Level::Debug: return spdlog::level::debug;
        case Log::Level::Info: return spdlog::level::info;
        case Log::Level::Warn: return spdlog::level::warn;
        case Log::Level::Error: return spdlog::level::err;
        case Log::Level::Off: return spdlog::level::off;
    }
    return spdlog::level::info;
}
}

void Log::Write(Level level, std::string_view message) {
    if (listener_) listener_(level, message);
    // The message goes in as an argument, so braces in it stay plain text. Off ranks highest and
    // would pass the first test, hence the second.
    if (level >= level_ && level != Level::Off) Logger().log(ToSpd(level), "{}", message);
}

void Log::SetLevel(Level level) {
    level_ = level;
    Logger().set_level(ToSpd(level));
}

// Matches exact lower case; out is untouched on false.
bool Log::ParseLevel(std::string_view text, Level& out) {
    static constexpr std::pair<std::string_view, Level> kNames[] = {
        {"trace", Level::Trace}, {"debug", Level::Debug}, {"info", Level::Info},
        {"warn", Level::Warn},   {"error", Level::Error}, {"off", Level::Off},
    };
    for (const auto& [name, level] : kNames) {
        if (name == text) {
            out = level;
            return true;
        }
    }
    return false;
}

void Log::SetListener(Listener listener) { listener_ = std::move(listener); }

bool Log::OpenFile(const std::string& file, std::size_t maxBytes, std::size_t keepFiles, std::string& error) {
    // The old file is closed even if the new one then fails to open.
    CloseFile();
    try {
        auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(file, maxBytes, keepFiles);
        sink->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
        Logger().sinks().push_back(sink);
        // Warnings and errors reach the disk at once: they are what a report of a crash needs.
        Logger().flush_on(spdlog::level::warn);
        FileSink() = std::move(sink);
        return true;
    } catch (const spdlog::spdlog_ex& e) {
        error = e.what();
        return false;
    }
}

void Log::CloseFile() {
    auto& sink = FileSink();
    if (!sink) return;
    sink->flush();
    // spdlog does not lock this list, so no other thread may log while a file is opened or closed.
    auto& sinks = Logger().sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
    sink.reset();
}

}
