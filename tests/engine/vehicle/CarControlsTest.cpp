#include "engine/vehicle/CarControls.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Korvan::Engine;

TEST(CarControls, FlagAndExternalDrivingDecideWhatReachesTheWheels) {
    const CarInputs own{0.3f, 0.2f, -0.5f, 1.0f, 1.0f};
    const CarInputs record{0.9f, 0.0f, 0.7f, 0.0f, 0.0f};
    struct Case {
        bool canControl, external;
        float ownHandbrake;
        CarInputs want;
    };
    const Case cases[] = {
        // Flag clear: only the own handbrake gets through, whoever drives.
        {false, false, 1.0f, {0, 0, 0, 1.0f, 0}},
        {false, true, 1.0f, {0, 0, 0, 1.0f, 0}},
        {false, false, 0.0f, {0, 0, 0, 0, 0}},
        // Flag set, the player: the record is copied over the own inputs, handbrake included.
        {true, false, 1.0f, record},
        {true, false, 0.0f, record},
        // Flag set, externally driven: the own inputs as written.
        {true, true, 1.0f, {0.3f, 0.2f, -0.5f, 1.0f, 1.0f}},
        {true, true, 0.0f, {0.3f, 0.2f, -0.5f, 0.0f, 1.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "flag " << c.canControl << " external " << c.external << " handbrake "
                                        << c.ownHandbrake);
        CarControls controls;
        controls.own = own;
        controls.own.handbrake = c.ownHandbrake;
        controls.record = record;
        controls.canControl = c.canControl;
        controls.externallyDriven = c.external;
        EXPECT_EQ(controls.TakeWheelInputs(), c.want);
        // The copy is lasting: the own inputs now hold the record.
        if (c.canControl && !c.external) EXPECT_EQ(controls.own, record);
        else EXPECT_FLOAT_EQ(controls.own.handbrake, c.ownHandbrake);
    }
}

TEST(CarControls, InputsAreClampedInsideTheController) {
    CarControls controls;
    controls.canControl = true;
    controls.record = {3.0f, -1.0f, 9.0f, NAN, 0.7f};
    EXPECT_EQ(controls.TakeWheelInputs(), (CarInputs{1.0f, 0.0f, 1.0f, 0.0f, 1.0f}));
    controls.record = {-0.5f, 2.0f, -9.0f, 1.5f, 0.2f};
    EXPECT_EQ(controls.TakeWheelInputs(), (CarInputs{0.0f, 1.0f, -1.0f, 1.0f, 0.0f}));
    controls.ResetInputRecord();
    EXPECT_EQ(controls.record, CarInputs{});
    EXPECT_EQ(controls.TakeWheelInputs(), CarInputs{});
}
