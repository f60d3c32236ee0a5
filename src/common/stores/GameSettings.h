/*
 * Declares a file-backed record of two settings, read through getters and changed through setters,
 * with the graphics quality also forwarded to the engine.
 */
#pragma once
#include "common/stores/FileStore.h"
#include "common/stores/Quality.h"

#include <memory>
#include <string>
#include <string_view>

namespace Korvan::Common::Stores::Impls {

// Sound on or off and the graphics quality; the file "GameSettings" is first written when a
// setting changes.
class GameSettings final : public Abstractions::FileStore<GameSettings> {
public:
    static constexpr const char* kFileName = "GameSettings";

    explicit GameSettings(std::filesystem::path path);

    bool SoundEnabled() const { return _soundEnabled; }
    void SetSoundEnabled(bool value);
    Quality GraphicsQuality() const { return _graphicsQuality; }
    void SetGraphicsQuality(Quality value);
    // Tells the engine about a change from prev to next and leaves the stored field alone;
    // SetGraphicsQuality does both.
    void UpdateGraphicsQuality(Quality prev, Quality next);

    static std::unique_ptr<GameSettings> FromText(std::string_view text, std::string& error);
    static void ToText(const GameSettings& data, std::string& out);

private:
    // Builds the bare record for FromText, without a path or a load.
    GameSettings() = default;
    void LoadData();
    static void ApplyQuality(Quality quality);

    bool _soundEnabled = false;
    Quality _graphicsQuality = Quality::Low;
};

}
