#pragma once
#include <array>
#include <string>
#include <string_view>

namespace Korvan::Content {

// The game's pictures, drawn in code (IconPictures) into Sprites: flat white icons for Image.color to tint (the
// gold coin keeps its colours), and the lucky wheel's slices, "wheel/segment-0" and on. A slice is an
// eighth of a turn pointing up, the wheel's centre at the middle of the picture's bottom edge, so a
// wheel is eight copies turned about that point by 45° each.
class Icons final {
public:
    static constexpr std::array<std::string_view, 12> kNames{
        "icon/pause", "icon/play", "icon/horn", "icon/nitro", "icon/coin",  "icon/gift",
        "icon/star",  "icon/wrench", "icon/car", "icon/lock", "icon/check", "icon/close"};
    static constexpr int kWheelSegments = 4;
    static constexpr int kWheelRadius = 240;  // px, the slice's length from the centre

    // "wheel/segment-N"
    static std::string SegmentName(int index);
    // Registers them all, unless they are already there: the pictures the build made (see
    // IconPictures), or, where none match this build, drawn now.
    static void Register();
    // As Register, only when the running game has a window: headless nothing is drawn, and drawing
    // them all takes far longer than a frame.
    static void RegisterWhenDrawn();
};

}
