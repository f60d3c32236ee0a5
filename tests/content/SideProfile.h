#pragma once
// A car mesh's outline, sampled for telling bodies apart: the height of its top and its half width
// in bins along its length, from the nose back.
#include "engine/render/Mesh.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Korvan::Testing {

constexpr int kProfileBins = 16;

struct SideProfile {
    std::array<float, kProfileBins> top{};    // m, highest point in the bin
    std::array<float, kProfileBins> width{};  // m, widest half width in the bin
};

inline SideProfile ProfileOf(const Engine::Mesh& mesh) {
    SideProfile profile;
    profile.top.fill(-1e9f);
    const Engine::Bounds& bounds = mesh.LocalBounds();
    const float front = bounds.Max().z, length = std::max(bounds.Size().z, 1e-3f);
    for (const glm::vec3& p : mesh.Positions()) {
        const int bin = std::clamp(static_cast<int>((front - p.z) / length * kProfileBins), 0, kProfileBins - 1);
        profile.top[static_cast<std::size_t>(bin)] = std::max(profile.top[static_cast<std::size_t>(bin)], p.y);
        profile.width[static_cast<std::size_t>(bin)] = std::max(profile.width[static_cast<std::size_t>(bin)], std::fabs(p.x));
    }
    return profile;
}

// m: how far apart two outlines are where they differ most.
inline float ProfileDistance(const SideProfile& a, const SideProfile& b) {
    float most = 0.0f;
    for (int i = 0; i < kProfileBins; ++i) {
        most = std::max(most, std::fabs(a.top[static_cast<std::size_t>(i)] - b.top[static_cast<std::size_t>(i)]));
        most = std::max(most, std::fabs(a.width[static_cast<std::size_t>(i)] - b.width[static_cast<std::size_t>(i)]));
    }
    return most;
}

}
