/*
 * Paints the icon back to front on a square canvas: the orange plate, the road with its dashes,
 * then the car. Shapes are given in fractions of the side, with y growing downward, and scaled to
 * pixels, so one set of numbers serves every size. Later fills cover earlier ones, so the order of
 * the calls is part of the drawing.
 */
#include "content/AppIcon.h"

#include "engine/render/IconCanvas.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <utility>

namespace Korvan::Content {

using namespace Engine;

namespace {
constexpr glm::vec4 kOrange{0.96f, 0.62f, 0.18f, 1.0f};
constexpr glm::vec4 kAsphalt{0.20f, 0.21f, 0.24f, 1.0f};
constexpr glm::vec4 kWhite{1.0f};
constexpr glm::vec4 kGlass{0.16f, 0.22f, 0.30f, 1.0f};
}

PixelImage AppIcon::Draw(int size) {
    IconCanvas canvas(size, size);
    const float s = static_cast<float>(size);
    // Maps fractions to pixels: at size 64, u(0.5, 0.25) is (32, 16). Radii are not points, so
    // they are multiplied by s where they are used.
    const auto u = [s](float x, float y) { return glm::vec2(x * s, y * s); };
    // Below 64 px a 1-px feather is a large part of every edge: keep them crisp.
    const float feather = size < 64 ? 0.75f : 1.0f;

    canvas.Fill(IconRoundedRect{u(0.04f, 0.04f), u(0.96f, 0.96f), 0.2f * s}, kOrange, feather);
    // The road runs to a vanishing point near the top.
    const std::array<glm::vec2, 4> road{u(0.42f, 0.18f), u(0.58f, 0.18f), u(0.92f, 0.96f), u(0.08f, 0.96f)};
    canvas.Fill(IconPolygon{road}, kAsphalt, feather);
    // Plate and road both end at 0.96; this clears the strip beneath, where their soft edges may
    // have spilled.
    canvas.Erase(IconRoundedRect{u(0.0f, 0.96f), u(1.0f, 1.0f), 0.0f}, feather);
    for (const auto& [top, bottom] : {std::pair{0.22f, 0.30f}, std::pair{0.36f, 0.48f}}) {
        // Dashes widen toward the viewer. The upper one has a half width of 0.008 + 0.012 * 0.22 =
        // 0.0106 at its top and 1.4 times that, 0.0149, at its foot; the lower one starts at
        // 0.0123.
        const float half = 0.008f + 0.012f * top;
        const std::array<glm::vec2, 4> dash{u(0.5f - half, top), u(0.5f + half, top), u(0.5f + 1.4f * half, bottom),
                                            u(0.5f - 1.4f * half, bottom)};
        canvas.Fill(IconPolygon{dash}, kWhite, feather);
    }
    // The car from behind: body, roof and rear window, two tail lights, the tyres below.
    canvas.Fill(IconRoundedRect{u(0.22f, 0.80f), u(0.34f, 0.93f), 0.03f * s}, kAsphalt, feather);
    canvas.Fill(IconRoundedRect{u(0.66f, 0.80f), u(0.78f, 0.93f), 0.03f * s}, kAsphalt, feather);
    const std::array<glm::vec2, 4> roof{u(0.30f, 0.52f), u(0.70f, 0.52f), u(0.76f, 0.66f), u(0.24f, 0.66f)};
    canvas.Fill(IconPolygon{roof}, kWhite, feather);
    // Drawn after the tyres and the roof: it hides the tyres down to 0.86, leaving their feet
    // showing, and overlaps the roof from 0.64 to 0.66 so no seam opens.
    canvas.Fill(IconRoundedRect{u(0.18f, 0.64f), u(0.82f, 0.86f), 0.05f * s}, kWhite, feather);
    const std::array<glm::vec2, 4> window{u(0.34f, 0.56f), u(0.66f, 0.56f), u(0.70f, 0.64f), u(0.30f, 0.64f)};
    canvas.Fill(IconPolygon{window}, kGlass, feather);
    canvas.Fill(IconRoundedRect{u(0.22f, 0.70f), u(0.34f, 0.76f), 0.02f * s}, glm::vec4(0.86f, 0.12f, 0.10f, 1.0f), feather);
    canvas.Fill(IconRoundedRect{u(0.66f, 0.70f), u(0.78f, 0.76f), 0.02f * s}, glm::vec4(0.86f, 0.12f, 0.10f, 1.0f), feather);
    return canvas.Take();
}

}
