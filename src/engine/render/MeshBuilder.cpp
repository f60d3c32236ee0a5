/*
 * Collects vertices and triangles from simple solids and flat pieces, and Build turns them into a
 * Mesh. Every shape ends in Vertex, which applies the current placement, and Triangle, which drops
 * slivers and turns the winding to agree with the vertex normals. Shape code therefore has to get
 * its normals right but can list triangle corners in either order; Quad is the exception, as it
 * derives its normal from the corner order. Placement affects only vertices added after it is set,
 * and the position, normal and colour lists grow together.
 */
#include "engine/render/MeshBuilder.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace Korvan::Engine {

namespace {

// Two unit vectors across axis, so that (u, v, axis) is a frame.
void Across(glm::vec3 axis, glm::vec3& u, glm::vec3& v) {
    // The helper must not be nearly parallel to axis, or the cross product shrinks towards zero.
    // For axis (0, 1, 0) it is x, giving u = (0, 0, 1) and v = (1, 0, 0). Axis has to be of unit
    // length, since v takes its length from it.
    const glm::vec3 helper = std::fabs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    u = glm::normalize(glm::cross(helper, axis));
    v = glm::cross(axis, u);
}

glm::vec3 SafeAxis(glm::vec3 axis) {
    const float length = glm::length(axis);
    // An axis too short to have a direction becomes straight up.
    return length > 1e-6f ? axis / length : glm::vec3(0, 1, 0);
}

// Shoelace sum: positive when the points run counter-clockwise with x right and y up. The unit
// square (0,0), (1,0), (1,1), (0,1) sums to 2 and returns 1.
float SignedArea(const std::vector<glm::vec2>& polygon) {
    float area = 0.0f;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const glm::vec2 a = polygon[i];
        const glm::vec2 b = polygon[(i + 1) % polygon.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area * 0.5f;
}

// Twice the signed area of abc: above zero for a left turn at b, zero when the three lie on a
// line.
float Cross2(glm::vec2 a, glm::vec2 b, glm::vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

bool InTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    // Holds only for a counter-clockwise triangle. The border counts as inside, so a point that
    // touches a candidate ear blocks it.
    return Cross2(a, b, p) >= 0.0f && Cross2(b, c, p) >= 0.0f && Cross2(c, a, p) >= 0.0f;
}

// Ear clipping of a simple polygon; triangles as index triples into polygon.
std::vector<std::uint32_t> Triangulate(const std::vector<glm::vec2>& polygon) {
    std::vector<std::uint32_t> out;
    std::vector<std::uint32_t> left(polygon.size());
    for (std::size_t i = 0; i < left.size(); ++i) left[i] = static_cast<std::uint32_t>(i);
    // The corner tests expect counter-clockwise order. Only the index list is reversed, so the
    // results still refer to the caller's points.
    if (SignedArea(polygon) < 0.0f) std::reverse(left.begin(), left.end());
    std::size_t guard = left.size() * left.size() + 8;
    while (left.size() > 3 && guard-- > 0) {
        bool clipped = false;
        for (std::size_t i = 0; i < left.size(); ++i) {
            const std::uint32_t ia = left[(i + left.size() - 1) % left.size()], ib = left[i], ic = left[(i + 1) % left.size()];
            const glm::vec2 a = polygon[ia], b = polygon[ib], c = polygon[ic];
            if (Cross2(a, b, c) <= 0.0f) continue;  // a reflex corner is no ear
            bool empty = true;
            for (std::uint32_t other : left) {
                if (other == ia || other == ib || other == ic) continue;
                if (InTriangle(polygon[other], a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            out.insert(out.end(), {ia, ib, ic});
            // Removing the corner joins its neighbours and may turn either into an ear, so the
            // search starts again. Each clip costs one point: a pentagon takes two clips plus the
            // final triple, three triangles.
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // not a simple polygon: keep what was clipped
    }
    if (left.size() == 3) out.insert(out.end(), {left[0], left[1], left[2]});
    return out;
}

}

void MeshBuilder::SetPlacement(const glm::mat4& matrix) {
    placement_ = matrix;
    // Keeps normals perpendicular under uneven scale. Stretching x by 2 takes the slope (1, -1, 0)
    // to (2, -1, 0) and the normal (1, 1, 0) to (0.5, 1, 0), whose dot product is still 0. The
    // matrix must be invertible.
    normalPlacement_ = glm::inverseTranspose(glm::mat3(matrix));
}

std::uint32_t MeshBuilder::Vertex(glm::vec3 position, glm::vec3 normal, glm::vec4 color) {
    positions_.push_back(glm::vec3(placement_ * glm::vec4(position, 1.0f)));
    const glm::vec3 n = normalPlacement_ * normal;
    const float length = glm::length(n);
    // Scale in the placement changes the normal's length, so it is restored here; a normal too
    // short to have a direction becomes up.
    normals_.push_back(length > 1e-8f ? n / length : glm::vec3(0, 1, 0));
    colors_.push_back(color);
    return static_cast<std::uint32_t>(positions_.size() - 1);
}

// The corners must already be stored, because the test uses placed positions and normals. This is
// also why a mirroring placement still yields outward triangles.
void MeshBuilder::Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const glm::vec3 facing = normals_[a] + normals_[b] + normals_[c];
    const glm::vec3 face = glm::cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
    if (glm::dot(face, face) < 1e-14f) return;  // no area, nothing to see
    if (glm::dot(face, facing) < 0.0f) std::swap(b, c);
    indices_.insert(indices_.end(), {a, b, c});
}

void MeshBuilder::Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 color) {
    // Sums the normals of both halves, so a slightly bent quad gets their area-weighted average.
    // The corners go round the edge, counter-clockwise as seen from the side that should show.
    glm::vec3 n = glm::cross(b - a, c - a) + glm::cross(c - a, d - a);
    const float length = glm::length(n);
    // Returns before any Vertex call, so a quad without area leaves no stray vertices.
    if (length < 1e-10f) return;
    n /= length;
    const std::uint32_t ia = Vertex(a, n, color), ib = Vertex(b, n, color), ic = Vertex(c, n, color), id = Vertex(d, n, color);
    Triangle(ia, ib, ic);
    Triangle(ia, ic, id);
}

void MeshBuilder::Box(glm::vec3 center, glm::vec3 halfExtents, glm::vec4 color) {
    const glm::vec3 h = glm::abs(halfExtents);
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.0f, -1.0f}) {
            glm::vec3 n{0.0f}, u{0.0f}, v{0.0f};
            n[axis] = sign;
            u[(axis + 1) % 3] = 1.0f;
            // The sign keeps u cross v equal to n, which Quad relies on to face outward on both
            // sides of the axis.
            v[(axis + 2) % 3] = sign;
            const glm::vec3 c = center + n * h;
            Quad(c + (-u - v) * h, c + (u - v) * h, c + (u + v) * h, c + (-u + v) * h, color);
        }
    }
}

MeshBuilder& MeshBuilder::AddBox(glm::vec3 halfExtents, glm::vec3 center, glm::quat rotation) {
    const glm::mat4 outer = placement_;
    // Read from the right: rotate about the box's own centre, move it to center, then apply the
    // caller's placement. The box itself is therefore built at the origin, and the old placement
    // is put back afterwards.
    SetPlacement(outer * glm::translate(glm::mat4(1.0f), center) * glm::mat4_cast(rotation));
    Box(glm::vec3(0.0f), halfExtents, glm::vec4(1.0f));
    SetPlacement(outer);
    return *this;
}

void MeshBuilder::RoundedBox(glm::vec3 center, glm::vec3 halfExtents, float radius, int segments, glm::vec4 color) {
    const glm::vec3 h = glm::abs(halfExtents);
    // A larger radius would make the inner box negative; at the limit, the shortest dimension is
    // fully round.
    const float r = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
    // With almost no radius, the grid points would coincide with the inner box and leave no
    // direction to normalise.
    if (r <= 1e-5f) {
        Box(center, h, color);
        return;
    }
    const glm::vec3 inner = h - glm::vec3(r);
    // Each face carries half of every rounded edge; steps at even angles over its 45 degrees.
    const int steps = std::max(1, std::clamp(segments, 2, 32) / 2);
    // Grid lines across a face, dense over the rounded edges. For innerHalf 1, r 1 and 2 steps the
    // first half is -2, -1.414, -1, and the second mirrors it as 1, 1.414, 2; the tangent spaces
    // the normals evenly at 45, 22.5 and 0 degrees.
    const auto coordinates = [&](float innerHalf) {
        std::vector<float> out;
        for (int j = steps; j >= 0; --j) out.push_back(-innerHalf - r * std::tan(glm::quarter_pi<float>() * static_cast<float>(j) / static_cast<float>(steps)));
        const std::size_t mirror = out.size();
        if (innerHalf < 1e-6f) out.pop_back();  // the flat middle has no width
        for (std::size_t j = mirror; j-- > 0;) out.push_back(-out[j]);
        return out;
    };
    for (int axis = 0; axis < 3; ++axis) {
        const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
        const std::vector<float> us = coordinates(inner[ua]);
        const std::vector<float> vs = coordinates(inner[va]);
        for (float sign : {1.0f, -1.0f}) {
            const auto base = static_cast<std::uint32_t>(positions_.size());
            for (float v : vs) {
                for (float u : us) {
                    glm::vec3 p{0.0f};
                    p[axis] = sign * h[axis];
                    p[ua] = u;
                    p[va] = v;
                    // Core is the nearest point of the inner box, and the vertex lies r away from
                    // it towards p. Over the flat middle that is straight out; at the face's
                    // border the normal leans 45 degrees, the same as on the neighbouring face, so
                    // no seam shows in the shading.
                    const glm::vec3 core = glm::clamp(p, -inner, inner);
                    const glm::vec3 n = glm::normalize(p - core);
                    Vertex(center + core + n * r, n, color);
                }
            }
            const auto row = static_cast<std::uint32_t>(us.size());
            for (std::uint32_t j = 0; j + 1 < vs.size(); ++j) {
                for (std::uint32_t i = 0; i + 1 < row; ++i) {
                    // Vertices are stored row by row, so a + 1 is the next along u and a + row the
                    // next along v.
                    const std::uint32_t a = base + j * row + i;
                    Triangle(a, a + 1, a + row + 1);
                    Triangle(a, a + row + 1, a + row);
                }
            }
        }
    }
}

// Flat, with axis as the normal of each vertex. Axis must already be of unit length, as Across
// gets it unchecked.
void MeshBuilder::Ring(glm::vec3 center, glm::vec3 axis, float innerRadius, float outerRadius, int segments, glm::vec4 color) {
    glm::vec3 u, v;
    Across(axis, u, v);
    const int n = std::max(3, segments);
    const auto base = static_cast<std::uint32_t>(positions_.size());
    if (innerRadius <= 1e-6f) {
        // Without a hole it becomes a fan: the middle sits at base and the rim starts at base + 1.
        // The modulo in the loop below joins the last rim point to the first.
        const std::uint32_t middle = Vertex(center, axis, color);
        for (int i = 0; i < n; ++i) {
            const float angle = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(n);
            Vertex(center + (u * std::cos(angle) + v * std::sin(angle)) * outerRadius, axis, color);
        }
        for (int i = 0; i < n; ++i) {
            Triangle(middle, base + 1 + static_cast<std::uint32_t>(i), base + 1 + static_cast<std::uint32_t>((i + 1) % n));
        }
        return;
    }
    for (int i = 0; i < n; ++i) {
        const float angle = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(n);
        const glm::vec3 radial = u * std::cos(angle) + v * std::sin(angle);
        // Inner and outer points alternate, so segment i has its inner one at base + 2i and its
        // outer one right after.
        Vertex(center + radial * innerRadius, axis, color);
        Vertex(center + radial * outerRadius, axis, color);
    }
    for (int i = 0; i < n; ++i) {
        const std::uint32_t a = base + 2 * static_cast<std::uint32_t>(i), b = base + 2 * static_cast<std::uint32_t>((i + 1) % n);
        Triangle(a, a + 1, b + 1);
        Triangle(a, b + 1, b);
    }
}

void MeshBuilder::Tube(glm::vec3 center, glm::vec3 axis, float radius, float halfLength, int segments, glm::vec4 color,
                       bool inward) {
    const glm::vec3 a = SafeAxis(axis);
    glm::vec3 u, v;
    Across(a, u, v);
    const int n = std::max(3, segments);
    const auto base = static_cast<std::uint32_t>(positions_.size());
    // Runs to n inclusive: the first pair is repeated at the end, so the triangles below need no
    // wrap-around.
    for (int i = 0; i <= n; ++i) {
        const float angle = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(n);
        const glm::vec3 radial = u * std::cos(angle) + v * std::sin(angle);
        // Reversing the normals is enough to show the inside, since Triangle turns the winding to
        // match.
        const glm::vec3 normal = inward ? -radial : radial;
        Vertex(center + radial * radius - a * halfLength, normal, color);
        Vertex(center + radial * radius + a * halfLength, normal, color);
    }
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(n); ++i) {
        const std::uint32_t k = base + 2 * i;
        Triangle(k, k + 1, k + 3);
        Triangle(k, k + 3, k + 2);
    }
}

void MeshBuilder::Cylinder(glm::vec3 center, glm::vec3 axis, float radius, float halfLength, int segments, glm::vec4 color,
                           bool caps) {
    const glm::vec3 a = SafeAxis(axis);
    Tube(center, a, radius, halfLength, segments, color, false);
    if (caps) {
        // The caps bring their own vertices with normals along the axis, which keeps the rim a
        // hard edge. The second faces the other way.
        Ring(center + a * halfLength, a, 0.0f, radius, segments, color);
        Ring(center - a * halfLength, -a, 0.0f, radius, segments, color);
    }
}

void MeshBuilder::Wheel(glm::vec3 center, float radius, float width, glm::vec4 tyreColor, glm::vec4 rimColor, float outward,
                        int segments) {
    // The axle runs along x, and only the sign of outward counts: it picks the side that shows the
    // rim.
    const glm::vec3 x{outward >= 0.0f ? 1.0f : -1.0f, 0.0f, 0.0f};
    const float half = width * 0.5f;
    const float rim = radius * 0.64f;
    // Bounded by both width and radius, so neither a narrow nor a small wheel is hollowed too far.
    // Radius 1 and width 0.4 give min(0.07, 0.08) = 0.07.
    const float recess = std::min(half * 0.35f, radius * 0.08f);
    Cylinder(center, x, radius, half, segments, tyreColor, false);
    Ring(center + x * half, x, rim, radius, segments, tyreColor);
    Ring(center - x * half, -x, 0.0f, radius, segments, tyreColor);
    // The rim sits a little inside the tyre's outer wall, behind a short lip that faces the axle.
    Tube(center + x * (half - recess * 0.5f), x, rim, recess * 0.5f, segments, tyreColor * glm::vec4(0.8f, 0.8f, 0.8f, 1.0f), true);
    const glm::vec3 face = center + x * (half - recess);
    Ring(face, x, 0.0f, rim, segments, rimColor * glm::vec4(0.7f, 0.7f, 0.72f, 1.0f));
    const glm::vec4 spokeColor = rimColor;
    for (int i = 0; i < 5; ++i) {
        const float angle = glm::two_pi<float>() * static_cast<float>(i) / 5.0f;
        const glm::vec3 dir{0.0f, std::cos(angle), std::sin(angle)};
        const glm::vec3 side = glm::cross(x, dir);
        // Spokes stand 0.6 of the recess above the plate and the hub 0.8, so both stay behind the
        // tyre's wall. They start at 0.2 of the rim, inside the hub's radius of 0.24.
        const float from = rim * 0.2f, to = rim * 0.95f, w = rim * 0.13f, depth = recess * 0.6f;
        const glm::vec3 c0 = face + dir * from, c1 = face + dir * to;
        const glm::vec3 out = x * depth;
        // Corner order decides which way each of these quads faces: this one towards x, the next
        // two away from the spoke's middle line.
        Quad(c0 - side * w + out, c1 - side * w + out, c1 + side * w + out, c0 + side * w + out, spokeColor);
        Quad(c0 - side * w, c1 - side * w, c1 - side * w + out, c0 - side * w + out, spokeColor * 0.8f);
        Quad(c0 + side * w, c0 + side * w + out, c1 + side * w + out, c1 + side * w, spokeColor * 0.8f);
    }
    Cylinder(face + x * (recess * 0.4f), x, rim * 0.24f, recess * 0.4f, segments / 2, spokeColor);
}

void MeshBuilder::Cone(glm::vec3 baseCenter, glm::vec3 axis, float radius, float height, int segments, glm::vec4 color) {
    const glm::vec3 a = SafeAxis(axis);
    glm::vec3 u, v;
    Across(a, u, v);
    const int n = std::max(3, segments);
    const glm::vec3 tip = baseCenter + a * height;
    const auto slant = [&](float angle) {
        const glm::vec3 radial = u * std::cos(angle) + v * std::sin(angle);
        // Perpendicular to the slope, which runs along a * height - radial * radius. Radius 3 and
        // height 4 give 0.8 outward and 0.6 along the axis.
        return glm::normalize(radial * height + a * radius);
    };
    for (int i = 0; i < n; ++i) {
        const float a0 = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(n);
        const float a1 = glm::two_pi<float>() * static_cast<float>(i + 1) / static_cast<float>(n);
        const glm::vec3 r0 = u * std::cos(a0) + v * std::sin(a0), r1 = u * std::cos(a1) + v * std::sin(a1);
        const std::uint32_t p0 = Vertex(baseCenter + r0 * radius, slant(a0), color);
        const std::uint32_t p1 = Vertex(baseCenter + r1 * radius, slant(a1), color);
        // Each segment has its own tip, with the normal of its middle angle; one shared tip could
        // carry only a single direction for the whole cone.
        const std::uint32_t t = Vertex(tip, slant((a0 + a1) * 0.5f), color);
        Triangle(p0, p1, t);
    }
    Ring(baseCenter, -a, 0.0f, radius, n, color);
}

void MeshBuilder::Sphere(glm::vec3 center, float radius, int rings, int segments, glm::vec4 color) {
    const int nr = std::max(2, rings), ns = std::max(3, segments);
    const auto base = static_cast<std::uint32_t>(positions_.size());
    // Rows run from the +y pole down to the other, and each repeats its first column at the end,
    // so 2 rings and 3 segments make 3 * 4 = 12 vertices.
    for (int r = 0; r <= nr; ++r) {
        const float polar = glm::pi<float>() * static_cast<float>(r) / static_cast<float>(nr);
        for (int s = 0; s <= ns; ++s) {
            const float azimuth = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(ns);
            const glm::vec3 n{std::sin(polar) * std::cos(azimuth), std::cos(polar), std::sin(polar) * std::sin(azimuth)};
            Vertex(center + n * radius, n, color);
        }
    }
    const auto row = static_cast<std::uint32_t>(ns + 1);
    for (std::uint32_t r = 0; r < static_cast<std::uint32_t>(nr); ++r) {
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(ns); ++s) {
            const std::uint32_t a = base + r * row + s;
            Triangle(a, a + row, a + row + 1);
            // In the top row a and a + 1 are the same point, so Triangle drops this half.
            Triangle(a, a + row + 1, a + 1);
        }
    }
}

void MeshBuilder::PlaneStrip(float x0, float x1, float z0, float z1, float y, glm::vec4 color) {
    // This order faces up when x0 < x1 and z0 < z1; swapping just one pair turns the strip to face
    // down.
    Quad({x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}, color);
}

void MeshBuilder::DashedStrip(float x0, float x1, float z0, float z1, float y, float dash, float gap, glm::vec4 color) {
    // Besides having nothing to draw, a zero dash without a gap would give a step of 0 and an
    // endless loop.
    if (dash <= 0.0f) return;
    const float step = dash + std::max(gap, 0.0f);
    // The last dash is cut at z1: from 0 to 12 with dash 3 and gap 2 the pieces are 0 to 3, 5 to 8
    // and 10 to 12.
    for (float z = z0; z < z1; z += step) PlaneStrip(x0, x1, z, std::min(z + dash, z1), y, color);
}

void MeshBuilder::Extrude(const std::vector<glm::vec2>& profile, float z0, float z1, glm::vec4 color, bool caps) {
    if (profile.size() < 3) return;
    // Normals point to the outside whichever way the profile turns.
    const float turn = SignedArea(profile) >= 0.0f ? 1.0f : -1.0f;
    for (std::size_t i = 0; i < profile.size(); ++i) {
        const glm::vec2 a = profile[i], b = profile[(i + 1) % profile.size()];
        const glm::vec2 edge = b - a;
        // A repeated point makes an edge without direction, which could not be normalised.
        if (glm::dot(edge, edge) < 1e-12f) continue;
        // The edge turned clockwise points out of a counter-clockwise profile: (1, 0) along the
        // bottom gives (0, -1). Turn flips it for the other winding.
        const glm::vec3 n = glm::normalize(glm::vec3(edge.y, -edge.x, 0.0f)) * turn;
        // Each side has four vertices of its own, so the corners of the profile stay sharp.
        const std::uint32_t p0 = Vertex({a, z0}, n, color), p1 = Vertex({b, z0}, n, color);
        const std::uint32_t p2 = Vertex({b, z1}, n, color), p3 = Vertex({a, z1}, n, color);
        Triangle(p0, p1, p2);
        Triangle(p0, p2, p3);
    }
    if (caps) {
        // The comparisons make both caps face away from the solid even when z1 lies below z0.
        Cap(profile, z0, z1 >= z0 ? -1.0f : 1.0f, color);
        Cap(profile, z1, z1 >= z0 ? 1.0f : -1.0f, color);
    }
}

void MeshBuilder::Cap(const std::vector<glm::vec2>& profile, float z, float facing, glm::vec4 color) {
    const glm::vec3 n{0.0f, 0.0f, facing};
    const auto base = static_cast<std::uint32_t>(positions_.size());
    for (glm::vec2 p : profile) Vertex({p, z}, n, color);
    const std::vector<std::uint32_t> triangles = Triangulate(profile);
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        // Triangulate numbers the profile's points from 0, and they were just stored in that
        // order, so adding base finds their vertices. The winding follows facing, whichever way
        // the profile turns.
        Triangle(base + triangles[i], base + triangles[i + 1], base + triangles[i + 2]);
    }
}

std::shared_ptr<const Mesh> MeshBuilder::Build() const {
    // Passes copies, so the builder keeps its content; adding more and building again gives a
    // second, larger mesh.
    return std::make_shared<const Mesh>(positions_, normals_, colors_, indices_);
}

}
