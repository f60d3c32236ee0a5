/*
 * Builds the bodies of the traffic vehicles out of simple solids, sorted into paint, second
 * colour, trim, glass and lamps, with the wheels listed as positions. Build picks one builder by
 * the model's kind, and each builder derives its heights from the parts' ground level and its
 * lengths from the model's size, with z positive towards the nose. Cars, vans and pick-ups share a
 * lofted lower body with wheel arches, while lorries and buses are made of boxes. All the builders
 * end with the same helpers for bumpers, wheels and lamps.
 */
#include "content/TrafficBodies.h"

#include "content/CarShapes.h"

#include <glm/vec4.hpp>

#include <algorithm>
#include <utility>
#include <vector>

namespace Korvan::Content {

namespace {

using Kind = TrafficBodies::Kind;
using Model = TrafficBodies::Model;
using Parts = TrafficBodies::Parts;

constexpr glm::vec4 kWhite = VehicleParts::kWhite;
constexpr glm::vec4 kGrille{0.35f, 0.35f, 0.35f, 1.0f};  // under the trim's own dark colour

constexpr float kClearance = 0.18f;  // m from the road to the underside
constexpr float kBumper = TrafficBodies::kBumper;
constexpr float kTyreWidth = TrafficBodies::kTyreWidth;

// Takes off half a tyre and 3 cm more, so the tyre's outer face stays just inside the body's side.
float WheelX(const Model& m) { return m.width * 0.5f - kTyreWidth * 0.5f - 0.03f; }

// The wheel's centre is one radius above the ground, so the tyre just touches it. The side, -1 or
// 1, is stored with the position.
void AddWheel(Parts& parts, const Model& m, float z, float side) {
    parts.wheels.push_back({{side * WheelX(m), parts.ground + m.wheelRadius, z}, side});
}

// With twinRear, rearZ is the forward axle of the pair. The second stands 2.2 radii behind it,
// which leaves a fifth of a radius between the tyres: for a 0.5 m wheel, axles 1.1 m apart and a
// 0.1 m gap.
void AddWheels(Parts& parts, const Model& m, float frontZ, float rearZ, bool twinRear) {
    for (float side : {-1.0f, 1.0f}) {
        AddWheel(parts, m, frontZ, side);
        AddWheel(parts, m, rearZ, side);
        if (twinRear) AddWheel(parts, m, rearZ - 2.2f * m.wheelRadius, side);
    }
}

// The share of the half width the lofted bodies give up at nose and tail; 0 for the boxes.
float EndTaper(const Model& m) {
    switch (m.kind) {
        case Kind::Hatchback: return 0.11f;
        case Kind::Saloon: return 0.09f;
        case Kind::Estate: return 0.07f;
        case Kind::Van:
        case Kind::PickUp: return 0.05f;
        default: return 0.0f;
    }
}

// What is left of the half width at nose and tail, so that bumpers and lamps fit the narrowed
// ends. A hatchback 1.8 m wide has 0.89 m at its middle and about 0.79 m here.
float EndHalfWidth(const Model& m) { return (m.width * 0.5f - 0.01f) * (1.0f - EndTaper(m)); }

void AddLamps(Parts& parts, const Model& m, float frontHeight, float rearHeight) {
    const float half = m.length * 0.5f;
    // The tighter limit wins. On a 1.8 m hatchback the tapered end gives about 0.60 m against 0.68
    // m, so the lamps move in with the body; on the untapered lorry and bus the first term is the
    // smaller.
    const float x = std::min(m.width * 0.5f - 0.22f, EndHalfWidth(m) - 0.19f);
    for (float side : {-1.0f, 1.0f}) {
        parts.headlights.AddBox({0.16f, 0.06f, 0.02f}, {side * x, frontHeight, half + 0.02f});
        parts.tailLights.AddBox({0.14f, 0.07f, 0.02f}, {side * x, rearHeight, -half - 0.02f});
    }
}

// Bumpers across both ends, standing out by kBumper, and a grille between the headlamps.
void AddBumpers(Parts& parts, const Model& m, float bottom, float height, float grilleTop) {
    const float half = m.length * 0.5f;
    for (float end : {1.0f, -1.0f}) {
        // The box is 12 cm deep and centred 6 cm short of the bumper's reach, so its outer face
        // ends exactly kBumper beyond the body and the rest runs back towards it.
        parts.trim.Box({0.0f, bottom + height * 0.5f, end * (half + kBumper - 0.06f)}, {EndHalfWidth(m), height * 0.5f, 0.06f}, kWhite);
    }
    // The grille fills the height from the bumper's top to grilleTop and is left out when that is
    // 5 cm or less, which also keeps its height from turning negative.
    if (grilleTop > bottom + height + 0.05f) {
        parts.trim.Box({0.0f, (bottom + height + grilleTop) * 0.5f, half + 0.005f}, {m.width * 0.5f - 0.44f, (grilleTop - bottom - height) * 0.5f, 0.01f}, kGrille);
    }
}

// Gathers the side outline for the lofted lower body. The points of top run from the nose back to
// the tail. The axle positions must be the ones later given to AddWheels, or the tyres would not
// sit in their arches.
CarShapes::Side SideOf(const Parts& parts, const Model& m, float bottom, std::vector<glm::vec2> top, float frontZ, float rearZ) {
    CarShapes::Side side;
    side.top = std::move(top);
    side.sill = bottom;
    side.wheels = {{frontZ, parts.ground + m.wheelRadius}, {rearZ, parts.ground + m.wheelRadius}};
    side.archRadius = m.wheelRadius + VehicleParts::kArchSpace;
    // The same taper that EndHalfWidth uses, so the body's ends agree with the bumpers and lamps
    // set against them.
    side.endTaper = EndTaper(m);
    // The tall bodies' cabins stand on the full width: a deep tuck would leave a notch under them.
    if (m.kind == Kind::Van || m.kind == Kind::PickUp) side.shoulderTuck = 0.02f;
    return side;
}

// The arched lower body in paint, its wheel wells dark.
void AddLowerBody(Parts& parts, const CarShapes::Side& side, float halfWidth) {
    CarShapes::LowerBody(parts.paint, side, halfWidth, kWhite);
    CarShapes::ArchLiners(parts.trim, side, halfWidth, kWhite);
}

// Hatchback, saloon, estate: an arched lower body, a windowed greenhouse, bumpers.
void BuildCar(Parts& parts, const Model& m) {
    const float half = m.length * 0.5f;
    const float bottom = parts.ground + kClearance;
    const float body = m.height - kClearance;
    const float belt = bottom + body * 0.5f;
    const float nose = bottom + body * 0.4f;
    // The first four are shares of half the length, positive ahead of the middle; tail is a share
    // of the body height. These defaults are the saloon's: its roof ends at -0.45 and the rear
    // window slopes to -0.7, leaving a boot behind. The estate moves those to -0.9 and -0.97, so
    // its back is nearly upright.
    float screenFoot = 0.35f, roofFront = 0.02f, roofRear = -0.45f, deck = -0.7f, tail = 0.5f;
    switch (m.kind) {
        case Kind::Hatchback: screenFoot = 0.45f; roofFront = 0.1f; roofRear = -0.78f; deck = -0.95f; tail = 0.52f; break;
        case Kind::Estate: roofRear = -0.9f; deck = -0.97f; tail = 0.52f; break;
        default: break;
    }
    const float tailY = bottom + body * tail;
    const float frontZ = half * 0.66f, rearZ = -half * 0.64f;
    const float halfWidth = m.width * 0.5f - 0.01f;
    // The outline rises from the nose to the belt at the windscreen's foot, runs level to the rear
    // window's foot and drops or rises from there to tailY.
    AddLowerBody(parts, SideOf(parts, m, bottom, {{half, nose}, {half * screenFoot, belt}, {half * deck, belt}, {-half, tailY}}, frontZ, rearZ),
                 halfWidth);
    CarShapes::Cabin cabin;
    // Starts 1 cm below the belt so that the cabin overlaps the lower body instead of only meeting
    // it at an edge.
    cabin.footY = belt - 0.01f;
    cabin.roofY = parts.ground + m.height;
    cabin.footFront = half * screenFoot;
    cabin.footRear = half * deck;
    cabin.roofFront = half * roofFront;
    cabin.roofRear = half * roofRear;
    // The foot stands slightly in from the body's side and the roof further in, so the side
    // windows lean inwards.
    cabin.footHalfWidth = halfWidth * 0.94f;
    cabin.roofHalfWidth = halfWidth * 0.8f;
    CarShapes::Greenhouse(parts.paint, parts.glass, cabin, kWhite, kWhite);
    AddBumpers(parts, m, bottom + 0.02f, 0.14f, nose - 0.08f);
    AddWheels(parts, m, frontZ, rearZ, false);
    AddLamps(parts, m, nose - 0.09f, tailY - 0.09f);
}

// Van: a short bonnet, then one tall body with a windscreen and side windows up front only.
void BuildVan(Parts& parts, const Model& m) {
    const float half = m.length * 0.5f;
    const float bottom = parts.ground + kClearance;
    const float top = parts.ground + m.height;
    const float bonnet = bottom + (m.height - kClearance) * 0.36f;
    const float belt = bottom + (m.height - kClearance) * 0.42f;
    // The bonnet is 0.75 m long whatever the van's length; a longer model gains only load space.
    const float screenFoot = half - 0.75f;
    const float frontZ = half * 0.68f, rearZ = -half * 0.66f;
    const float halfWidth = m.width * 0.5f - 0.01f;
    AddLowerBody(parts, SideOf(parts, m, bottom, {{half, bonnet}, {screenFoot, belt}, {-half, belt}}, frontZ, rearZ), halfWidth);
    CarShapes::Cabin cabin;
    cabin.footY = belt - 0.01f;
    cabin.roofY = top;
    cabin.footFront = screenFoot;
    // Foot and roof end at the same z, which makes the back upright, flush with the lower body's
    // tail.
    cabin.footRear = -half;
    cabin.roofFront = screenFoot - 0.6f;
    cabin.roofRear = -half;
    cabin.footHalfWidth = halfWidth;
    cabin.roofHalfWidth = halfWidth * 0.95f;
    cabin.sideWindows = false;
    CarShapes::Greenhouse(parts.paint, parts.glass, cabin, kWhite, kWhite);
    AddBumpers(parts, m, bottom + 0.02f, 0.16f, bonnet - 0.1f);
    AddWheels(parts, m, frontZ, rearZ, false);
    AddLamps(parts, m, bonnet - 0.12f, bottom + 0.5f);
}

// Pick-up: a cab up front, an open bed behind.
void BuildPickUp(Parts& parts, const Model& m) {
    const float half = m.length * 0.5f;
    const float bottom = parts.ground + kClearance + 0.1f;
    // A fixed height above the underside, so a taller model gets a taller cab but the same lower
    // body and bed.
    const float belt = bottom + 0.62f;
    const float nose = belt - 0.08f;
    const float top = parts.ground + m.height;
    const float cabFront = half * 0.38f, cabRear = -half * 0.10f;
    const float frontZ = half * 0.64f, rearZ = -half * 0.6f;
    const float halfWidth = m.width * 0.5f - 0.01f;
    AddLowerBody(parts, SideOf(parts, m, bottom, {{half, nose}, {cabFront, belt}, {-half, belt}}, frontZ, rearZ), halfWidth);
    CarShapes::Cabin cabin;
    cabin.footY = belt - 0.01f;
    cabin.roofY = top;
    cabin.footFront = cabFront;
    cabin.footRear = cabRear;
    cabin.roofFront = half * 0.16f;
    cabin.roofRear = cabRear + 0.05f;
    cabin.footHalfWidth = halfWidth * 0.96f;
    cabin.roofHalfWidth = halfWidth * 0.86f;
    CarShapes::Greenhouse(parts.paint, parts.glass, cabin, kWhite, kWhite);
    // The bed's walls.
    const float bedLength = cabRear + half;
    for (float side : {-1.0f, 1.0f}) {
        // The walls rise 0.4 m from the belt and are 0.1 m thick, their outer faces flush with the
        // body's sides. The tailgate below has the same height and thickness.
        parts.paint.Box({side * (halfWidth - 0.05f), belt + 0.2f, cabRear - bedLength * 0.5f}, {0.05f, 0.2f, bedLength * 0.5f}, kWhite);
    }
    parts.paint.Box({0.0f, belt + 0.2f, -half + 0.05f}, {halfWidth, 0.2f, 0.05f}, kWhite);
    // The bed's floor lies between the walls, its top 1.5 cm above the belt so that it does not
    // share a plane with the paint at that height.
    parts.trim.Box({0.0f, belt + 0.005f, cabRear - bedLength * 0.5f}, {halfWidth - 0.1f, 0.01f, bedLength * 0.5f - 0.05f}, kWhite);
    AddBumpers(parts, m, bottom - 0.02f, 0.18f, nose - 0.1f);
    AddWheels(parts, m, frontZ, rearZ, false);
    AddLamps(parts, m, nose - 0.1f, belt + 0.1f);
}

// Lorry: a cab and a tall box behind it on twin rear axles.
void BuildLorry(Parts& parts, const Model& m) {
    const float half = m.length * 0.5f;
    // The cab's length and heights are fixed in metres; only its width follows the model. A longer
    // or taller lorry therefore changes the load box alone.
    const float cabLength = 2.1f;
    const float cabBottom = parts.ground + 0.45f;
    const float cabTop = parts.ground + 2.85f;
    const float cabMid = half - cabLength * 0.5f;
    const float halfWidth = m.width * 0.5f - 0.01f;
    parts.paint.RoundedBox({0.0f, (cabTop + cabBottom) * 0.5f, cabMid}, {halfWidth, (cabTop - cabBottom) * 0.5f, cabLength * 0.5f}, 0.08f, 4, kWhite);
    // A point in the middle of the cab, given to each window panel. The side windows list their
    // corners in the same order on both sides, so their windings are opposite as seen from
    // outside.
    const glm::vec3 inside{0.0f, (cabTop + cabBottom) * 0.5f, cabMid};
    const float glassLow = cabTop - 1.15f, glassHigh = cabTop - 0.22f;
    CarShapes::Panel(parts.glass, {halfWidth, glassLow, half}, {-halfWidth, glassLow, half}, {-halfWidth, glassHigh, half},
                     {halfWidth, glassHigh, half}, {0.06f, 0.94f}, {0.0f, 1.0f}, inside, kWhite);
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * halfWidth;
        CarShapes::Panel(parts.glass, {x, glassLow, half - cabLength}, {x, glassLow, half}, {x, glassHigh, half},
                         {x, glassHigh, half - cabLength}, {0.55f, 0.95f}, {0.2f, 1.0f}, inside, kWhite);
    }
    const float boxBottom = parts.ground + 1.0f;
    const float boxTop = parts.ground + m.height;
    // The load box starts 0.25 m behind the cab and runs to the tail. At 8 m long it goes from
    // 1.65 to -4, so the model must be longer than 2.35 m for a box to remain.
    const float boxFront = half - cabLength - 0.25f;
    const float boxHalf = (boxFront + half) * 0.5f;
    parts.second.Box({0.0f, (boxTop + boxBottom) * 0.5f, boxFront - boxHalf}, {halfWidth, (boxTop - boxBottom) * 0.5f, boxHalf}, kWhite);
    parts.trim.Box({0.0f, boxBottom - 0.2f, -cabLength * 0.5f}, {m.width * 0.42f, 0.15f, (half - cabLength) * 0.98f}, kWhite);
    AddBumpers(parts, m, cabBottom - 0.1f, 0.28f, cabBottom + 0.9f);
    // The front axle sits under the middle of the cab.
    AddWheels(parts, m, half - cabLength * 0.5f, -half * 0.55f, true);
    AddLamps(parts, m, cabBottom + 0.3f, boxBottom - 0.1f);
}

// Bus: a long tall body with a band of windows along it between pillars, a stripe below them.
void BuildBus(Parts& parts, const Model& m) {
    const float half = m.length * 0.5f;
    const float bottom = parts.ground + 0.3f;
    const float top = parts.ground + m.height;
    const float halfWidth = m.width * 0.5f - 0.01f;
    parts.paint.RoundedBox({0.0f, (top + bottom) * 0.5f, 0.0f}, {halfWidth, (top - bottom) * 0.5f, half}, 0.1f, 4, kWhite);
    // The window band is set from both ends, 1.05 m above the underside and 0.35 m below the roof,
    // so the model has to be more than 1.7 m high.
    const float windowsLow = bottom + 1.05f;
    const float windowsHigh = top - 0.35f;
    const glm::vec3 inside{0.0f, (top + bottom) * 0.5f, 0.0f};
    constexpr int kPanes = 8;
    // Eight panes share nine tenths of the length. On a 12 m bus each is 1.35 m, running from -5.7
    // to 5.1, and the 5% trimmed off both ends of a pane leaves pillars of about 0.14 m.
    const float paneLength = (2.0f * half * 0.9f) / kPanes;
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * halfWidth;
        for (int i = 0; i < kPanes; ++i) {
            const float z0 = -half * 0.95f + static_cast<float>(i) * paneLength;
            CarShapes::Panel(parts.glass, {x, windowsLow, z0}, {x, windowsLow, z0 + paneLength}, {x, windowsHigh, z0 + paneLength},
                             {x, windowsHigh, z0}, {0.05f, 0.95f}, {0.0f, 1.0f}, inside, kWhite);
        }
    }
    // The windscreen reaches 0.25 m lower than the side windows.
    CarShapes::Panel(parts.glass, {halfWidth, windowsLow - 0.25f, half}, {-halfWidth, windowsLow - 0.25f, half}, {-halfWidth, windowsHigh, half},
                     {halfWidth, windowsHigh, half}, {0.05f, 0.95f}, {0.0f, 1.0f}, inside, kWhite);
    CarShapes::Panel(parts.glass, {-halfWidth, windowsLow, -half}, {halfWidth, windowsLow, -half}, {halfWidth, windowsHigh, -half},
                     {-halfWidth, windowsHigh, -half}, {0.1f, 0.9f}, {0.1f, 1.0f}, inside, kWhite);
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * halfWidth;
        // The stripe is 0.18 m high and stops 0.1 m under the windows, in the second colour that
        // the lorry uses for its load box.
        CarShapes::Panel(parts.second, {x, windowsLow - 0.28f, -half}, {x, windowsLow - 0.28f, half}, {x, windowsLow - 0.1f, half},
                         {x, windowsLow - 0.1f, -half}, {0.02f, 0.98f}, {0.0f, 1.0f}, inside, kWhite);
    }
    AddBumpers(parts, m, bottom - 0.05f, 0.22f, bottom + 0.3f);
    AddWheels(parts, m, half * 0.62f, -half * 0.5f, false);
    AddLamps(parts, m, bottom + 0.45f, bottom + 0.6f);
}

}

// Returns a reference into kModels. A kind without an entry gets the first model instead of an
// error.
const Model& TrafficBodies::ModelOf(Kind kind) {
    for (const Model& model : kModels) {
        if (model.kind == kind) return model;
    }
    return kModels[0];
}

// The ground level in parts must be set beforehand, since every height starts from it. Wheels are
// appended to what parts already holds, so each vehicle needs its own. Hatchback, saloon and
// estate take the default branch, as would a newly added kind.
void TrafficBodies::Build(Parts& parts, const Model& m) {
    switch (m.kind) {
        case Kind::Van: BuildVan(parts, m); break;
        case Kind::PickUp: BuildPickUp(parts, m); break;
        case Kind::Lorry: BuildLorry(parts, m); break;
        case Kind::Bus: BuildBus(parts, m); break;
        default: BuildCar(parts, m); break;
    }
}

}
