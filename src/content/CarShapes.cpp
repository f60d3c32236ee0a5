#include "content/CarShapes.h"

#include "engine/render/MeshBuilder.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/mat4x4.hpp>

#include <algorithm>
#include <cmath>

namespace Korvan::Content {

namespace {

constexpr float kStandOff = 0.006f;   // m that windows and panels stand off their face
constexpr float kChamfer = 0.07f;     // m cut off the lower corners of nose and tail
constexpr float kFenderGap = 0.05f;   // m of paint over an arch's crown
constexpr float kFenderReach = 1.2f;  // of the arch radius: how far the raised line runs each way
constexpr int kArchSteps = 12;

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
    std::vector<glm::vec2> profile = Fendered(side);
    const float front = profile.front().x, rear = profile.back().x;
    const float chamfer = std::min(kChamfer, 0.5f * (std::min(profile.front().y, profile.back().y) - side.sill));
    profile.push_back({rear, side.sill + chamfer});
    profile.push_back({rear + chamfer, side.sill});
    std::sort(side.wheels.begin(), side.wheels.end(), [](glm::vec2 a, glm::vec2 b) { return a.x < b.x; });
    const float r = side.archRadius;
    for (glm::vec2 wheel : side.wheels) {
        // The arch meets the sill where its circle crosses it.
        const float foot = std::asin(std::clamp((wheel.y - side.sill) / r, -1.0f, 1.0f));
        for (int i = 0; i <= kArchSteps; ++i) {
            const float angle = glm::mix(glm::pi<float>() + foot, -foot, static_cast<float>(i) / kArchSteps);
            profile.push_back({wheel.x + r * std::cos(angle), wheel.y + r * std::sin(angle)});
        }
    }
    profile.push_back({front - chamfer, side.sill});
    profile.push_back({front, side.sill + chamfer});
    // The profile lies in (z, y); the sweep runs across the car.
    glm::mat4 across(0.0f);
    across[0] = {0.0f, 0.0f, 1.0f, 0.0f};
    across[1] = {0.0f, 1.0f, 0.0f, 0.0f};
    across[2] = {1.0f, 0.0f, 0.0f, 0.0f};
    across[3] = {0.0f, 0.0f, 0.0f, 1.0f};
    out.SetPlacement(across);
    out.Extrude(profile, -halfWidth, halfWidth, color);
    out.ResetPlacement();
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
    const glm::vec3 tfl{-w1, cabin.roofY, cabin.roofFront}, tfr{w1, cabin.roofY, cabin.roofFront};
    const glm::vec3 trl{-w1, cabin.roofY, cabin.roofRear}, trr{w1, cabin.roofY, cabin.roofRear};
    const glm::vec3 inside{0.0f, (cabin.footY + cabin.roofY) * 0.5f,
                           (cabin.footFront + cabin.footRear + cabin.roofFront + cabin.roofRear) * 0.25f};
    FaceOut(paint, fl, fr, tfr, tfl, inside, paintColor);
    FaceOut(paint, rr, rl, trl, trr, inside, paintColor);
    FaceOut(paint, rl, fl, tfl, trl, inside, paintColor);
    FaceOut(paint, fr, rr, trr, tfr, inside, paintColor);
    FaceOut(paint, tfl, tfr, trr, trl, inside, paintColor);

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
