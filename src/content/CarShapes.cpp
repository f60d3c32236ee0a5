#include "content/CarShapes.h"

#include "engine/render/MeshBuilder.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/mat4x4.hpp>

#include <algorithm>
#include <array>
#include <functional>
#include <cmath>

namespace Korvan::Content {

namespace {

constexpr float kStandOff = 0.006f;   // m that windows and panels stand off their face
constexpr float kChamfer = 0.07f;     // m cut off the lower corners of nose and tail
constexpr float kFenderGap = 0.05f;   // m of paint over an arch's crown
constexpr float kFenderReach = 1.2f;  // of the arch radius: how far the raised line runs each way
constexpr int kArchSteps = 12;
constexpr float kTaperReach = 0.55f;  // m over which the body narrows toward each end
constexpr int kTaperSteps = 4;
constexpr float kArchEdge = 0.01f;    // m: the arch's straight drop to the sill
constexpr float kThinnest = 0.03f;    // m of body left over an arch at the least
constexpr float kUnderTuck = 0.06f;   // m the underside draws in, and the flank's foot above it
constexpr float kShoulder = 0.12f;    // m from the top edge down to the flank's widest line
constexpr float kRoofCrown = 0.04f;   // m the roof's middle stands above its edges
constexpr float kRoofFlat = 0.55f;    // share of the roof's half width that is its flat middle

// The upper line's height at z (the line runs nose first, z falling).
float HeightAt(const std::vector<glm::vec2>& top, float z) {
    if (z >= top.front().x) return top.front().y;
    for (std::size_t i = 1; i < top.size(); ++i) {
        const glm::vec2 a = top[i - 1], b = top[i];
        if (z >= b.x) return a.x - b.x > 1e-6f ? glm::mix(b.y, a.y, (z - b.x) / (a.x - b.x)) : a.y;
    }
    return top.back().y;
}

// Raises the upper line over each arch so that the paint runs over the wheel, not into it.
std::vector<glm::vec2> Fendered(const CarShapes::Side& side) {
    std::vector<glm::vec2> top = side.top;
    const float front = top.front().x, rear = top.back().x;
    for (glm::vec2 wheel : side.wheels) {
        const float least = wheel.y + side.archRadius + kFenderGap;
        const float reach = side.archRadius * kFenderReach;
        for (float z : {wheel.x + reach, wheel.x - reach}) {
            if (z >= front || z <= rear) continue;
            top.push_back({z, HeightAt(side.top, z)});
        }
        std::stable_sort(top.begin(), top.end(), [](glm::vec2 a, glm::vec2 b) { return a.x > b.x; });
        for (glm::vec2& point : top) {
            if (std::fabs(point.x - wheel.x) <= reach + 1e-4f) point.y = std::max(point.y, least);
        }
    }
    return top;
}

}

void CarShapes::LowerBody(Engine::MeshBuilder& out, Side side, float halfWidth, glm::vec4 color) {
    if (side.top.size() < 2) return;
    const std::vector<glm::vec2> top = Fendered(side);
    const float front = top.front().x, rear = top.back().x;
    const float length = front - rear;
    if (!(length > 0.0f) || !(halfWidth > 0.0f)) return;
    const float r = side.archRadius;
    const float chamfer = std::min(kChamfer, 0.5f * (std::min(top.front().y, top.back().y) - side.sill));
    const float taperLength = std::min(kTaperReach, 0.2f * length);

    // Stations along the car, nose first: the upper line's corners, the arches sampled round, the
    // tapers at the ends. Each arch drops straight to the sill on either side of its wheel.
    std::vector<float> stations;
    for (glm::vec2 point : top) stations.push_back(point.x);
    for (int i = 0; i <= kTaperSteps; ++i) {
        const float share = static_cast<float>(i) / kTaperSteps;
        stations.push_back(front - taperLength * share);
        stations.push_back(rear + taperLength * share);
    }
    stations.push_back(front - chamfer);
    stations.push_back(rear + chamfer);
    for (glm::vec2 wheel : side.wheels) {
        for (int i = 0; i <= kArchSteps; ++i) {
            const float angle = glm::pi<float>() * static_cast<float>(i) / kArchSteps;
            stations.push_back(wheel.x + r * std::cos(angle));
        }
        stations.push_back(wheel.x + r + kArchEdge);
        stations.push_back(wheel.x - r - kArchEdge);
    }
    std::sort(stations.begin(), stations.end(), std::greater<>());
    std::vector<float> kept;
    for (float z : stations) {
        if (z > front || z < rear) continue;
        if (kept.empty() || kept.back() - z > 1e-3f) kept.push_back(z);
    }

    // The underside's height at z: the sill, raised by the chamfers at the ends and by the arches.
    const auto bottomAt = [&](float z) {
        float y = side.sill;
        if (front - z < chamfer) y = std::max(y, side.sill + chamfer - (front - z));
        if (z - rear < chamfer) y = std::max(y, side.sill + chamfer - (z - rear));
        for (glm::vec2 wheel : side.wheels) {
            const float dz = z - wheel.x;
            if (std::fabs(dz) <= r + 1e-4f) y = std::max(y, wheel.y + std::sqrt(std::max(r * r - dz * dz, 0.0f)));
        }
        return y;
    };
    // Half the width at z: full along the middle, drawn in toward both ends.
    const auto widthAt = [&](float z) {
        const float into = std::max(z - (front - taperLength), (rear + taperLength) - z);
        if (into <= 0.0f) return halfWidth;
        const float share = into / taperLength;
        return halfWidth * (1.0f - side.endTaper * share * share);
    };

    // A cross-section, left to right round the car: underside, flank, shoulder, top. The flank is
    // the widest part; the underside tucks under it and the top edge in from it.
    constexpr int kCorners = 8;
    using Section = std::array<glm::vec3, kCorners>;
    const auto sectionAt = [&](float z) {
        const float yt = HeightAt(top, z);
        const float yb = std::min(bottomAt(z), yt - kThinnest);
        const float w = widthAt(z);
        const float depth = yt - yb;
        const float low = yb + std::min(kUnderTuck, 0.35f * depth);
        const float shoulder = std::max(low, yt - std::min(kShoulder, 0.4f * depth));
        const float under = w - std::min(kUnderTuck, 0.3f * w);
        const float upper = w - std::min(side.shoulderTuck, 0.3f * w);
        return Section{glm::vec3{-under, yb, z}, {under, yb, z}, {w, low, z}, {w, shoulder, z},
                       {upper, yt, z}, {-upper, yt, z}, {-w, shoulder, z}, {-w, low, z}};
    };

    // Sections run nose to tail and their corners turn counter-clockwise seen from ahead, so one
    // winding faces every quad outward, the arches' walls included.
    Section last = sectionAt(kept.front());
    out.Quad(last[0], last[1], last[2], last[3], color);
    out.Quad(last[0], last[3], last[4], last[5], color);
    out.Quad(last[0], last[5], last[6], last[7], color);
    for (std::size_t i = 1; i < kept.size(); ++i) {
        const Section next = sectionAt(kept[i]);
        for (int c = 0; c < kCorners; ++c) {
            const int d = (c + 1) % kCorners;
            out.Quad(last[c], next[c], next[d], last[d], color);
        }
        last = next;
    }
    out.Quad(last[3], last[2], last[1], last[0], color);
    out.Quad(last[5], last[4], last[3], last[0], color);
    out.Quad(last[7], last[6], last[5], last[0], color);
}

void CarShapes::ArchLiners(Engine::MeshBuilder& out, const Side& side, float halfWidth, glm::vec4 color) {
    const float r = side.archRadius - 0.004f;
    const float x = halfWidth - 0.002f;
    for (glm::vec2 wheel : side.wheels) {
        const float foot = std::asin(std::clamp((wheel.y - side.sill) / side.archRadius, -1.0f, 1.0f));
        const auto at = [&](int i) {
            const float angle = glm::mix(glm::pi<float>() + foot, -foot, static_cast<float>(i) / kArchSteps);
            return glm::vec2(wheel.x + r * std::cos(angle), wheel.y + r * std::sin(angle));
        };
        for (int i = 0; i < kArchSteps; ++i) {
            const glm::vec2 a = at(i), b = at(i + 1);
            // Faces the wheel: away from a point beyond the arch.
            const glm::vec2 beyond = wheel + ((a + b) * 0.5f - wheel) * 4.0f;
            FaceOut(out, {-x, a.y, a.x}, {x, a.y, a.x}, {x, b.y, b.x}, {-x, b.y, b.x}, {0.0f, beyond.y, beyond.x}, color);
        }
    }
}

void CarShapes::FaceOut(Engine::MeshBuilder& out, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 inside,
                        glm::vec4 color) {
    const glm::vec3 n = glm::cross(b - a, c - a) + glm::cross(c - a, d - a);
    const glm::vec3 middle = (a + b + c + d) * 0.25f;
    if (glm::dot(n, middle - inside) >= 0.0f) {
        out.Quad(a, b, c, d, color);
    } else {
        out.Quad(a, d, c, b, color);
    }
}

void CarShapes::Panel(Engine::MeshBuilder& out, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec2 uRange,
                      glm::vec2 vRange, glm::vec3 inside, glm::vec4 color) {
    const auto at = [&](float u, float v) { return glm::mix(glm::mix(a, b, u), glm::mix(d, c, u), v); };
    glm::vec3 n = glm::cross(b - a, d - a) + glm::cross(c - d, c - b);
    const float length = glm::length(n);
    if (length < 1e-8f) return;
    n /= length;
    if (glm::dot(n, (a + b + c + d) * 0.25f - inside) < 0.0f) n = -n;
    const glm::vec3 off = n * kStandOff;
    FaceOut(out, at(uRange.x, vRange.x) + off, at(uRange.y, vRange.x) + off, at(uRange.y, vRange.y) + off,
            at(uRange.x, vRange.y) + off, inside, color);
}

void CarShapes::Greenhouse(Engine::MeshBuilder& paint, Engine::MeshBuilder& glass, const Cabin& cabin,
                           glm::vec4 paintColor, glm::vec4 glassColor) {
    const float w0 = cabin.footHalfWidth, w1 = cabin.roofHalfWidth;
    const glm::vec3 fl{-w0, cabin.footY, cabin.footFront}, fr{w0, cabin.footY, cabin.footFront};
    const glm::vec3 rl{-w0, cabin.footY, cabin.footRear}, rr{w0, cabin.footY, cabin.footRear};
    // The roof crowns: its edges sit a little below its middle, so it reads as pressed, not flat.
    const float crown = std::min(kRoofCrown, 0.06f * (cabin.roofY - cabin.footY));
    const float edgeY = cabin.roofY - crown;
    const glm::vec3 tfl{-w1, edgeY, cabin.roofFront}, tfr{w1, edgeY, cabin.roofFront};
    const glm::vec3 trl{-w1, edgeY, cabin.roofRear}, trr{w1, edgeY, cabin.roofRear};
    const float ridge = w1 * kRoofFlat;
    const glm::vec3 cfl{-ridge, cabin.roofY, cabin.roofFront}, cfr{ridge, cabin.roofY, cabin.roofFront};
    const glm::vec3 crl{-ridge, cabin.roofY, cabin.roofRear}, crr{ridge, cabin.roofY, cabin.roofRear};
    const glm::vec3 inside{0.0f, (cabin.footY + cabin.roofY) * 0.5f,
                           (cabin.footFront + cabin.footRear + cabin.roofFront + cabin.roofRear) * 0.25f};
    FaceOut(paint, fl, fr, tfr, tfl, inside, paintColor);
    FaceOut(paint, rr, rl, trl, trr, inside, paintColor);
    FaceOut(paint, rl, fl, tfl, trl, inside, paintColor);
    FaceOut(paint, fr, rr, trr, tfr, inside, paintColor);
    FaceOut(paint, cfl, cfr, crr, crl, inside, paintColor);
    FaceOut(paint, tfl, cfl, crl, trl, inside, paintColor);
    FaceOut(paint, cfr, tfr, trr, crr, inside, paintColor);
    FaceOut(paint, tfl, tfr, cfr, cfl, inside, paintColor);
    FaceOut(paint, trr, trl, crl, crr, inside, paintColor);

    Panel(glass, fl, fr, tfr, tfl, {0.06f, 0.94f}, {0.05f, 0.9f}, inside, glassColor);
    if (cabin.rearWindow) Panel(glass, rr, rl, trl, trr, {0.1f, 0.9f}, {0.12f, 0.86f}, inside, glassColor);
    // Each side runs rear to front on the left and front to rear on the right.
    const glm::vec2 v{0.1f, 0.86f};
    if (cabin.sideWindows) {
        for (glm::vec2 u : {glm::vec2(0.07f, 0.47f), glm::vec2(0.53f, 0.93f)}) {
            Panel(glass, rl, fl, tfl, trl, u, v, inside, glassColor);
            Panel(glass, fr, rr, trr, tfr, u, v, inside, glassColor);
        }
    } else {
        Panel(glass, rl, fl, tfl, trl, {0.72f, 0.95f}, v, inside, glassColor);
        Panel(glass, fr, rr, trr, tfr, {0.05f, 0.28f}, v, inside, glassColor);
    }
}

}
