/*
 * Checks the level names and that setting a level notifies listeners, with an out-of-range request
 * ending at the highest level and one logged warning.
 */
#include "engine/core/QualitySettings.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace Korvan::Engine {
namespace {

TEST(QualitySettings, HasThreeNamedLevelsAndClampsAnUnknownOne) {
    EXPECT_EQ(QualitySettings::LevelName(0), "Low");
    EXPECT_EQ(QualitySettings::LevelName(1), "Middle");
    EXPECT_EQ(QualitySettings::LevelName(2), "High");

    int applied = -1;
    const auto handle = QualitySettings::Changed().Connect([&](int level, bool) { applied = level; });
    QualitySettings::SetQualityLevel(1);
    EXPECT_EQ(applied, 1);
    {
        Testing::LogCapture log;
        QualitySettings::SetQualityLevel(9);
        EXPECT_EQ(log.Warnings().size(), 1u);
    }
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    EXPECT_EQ(applied, 2);
    // The listener captures the local `applied` by reference, so it is disconnected before that
    // local goes.
    QualitySettings::Changed().Disconnect(handle);
}

}
}
