/*
 * Checks how car tunings are read from JSON and looked up by name, and what is logged on the way.
 * A value missing or refused in a car falls back to the file's defaults, and from there to the
 * values built into CarTuning. A bad value is dropped without failing the load, while a document
 * that cannot be used is refused whole. LogCapture gathers the log text, so the tests can search
 * it and count its lines.
 */
#include "engine/core/Log.h"
#include "engine/vehicle/CarTuningTable.h"
#include "support/FileText.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

#include <set>
#include <string>
#include <tuple>

using namespace Korvan::Engine;

namespace {
struct LogCapture {
    LogCapture() {
        // The listener is global and captures this, so the destructor must remove it before text
        // is gone. A newline is added per message, which lets the tests count messages by counting
        // newlines.
        Log::SetListener([this](Log::Level, std::string_view line) { text += std::string(line) + "\n"; });
    }
    ~LogCapture() { Log::SetListener(nullptr); }
    std::string text;
};
}

TEST(CarTuningTable, ShipsEveryCatalogueCarVisiblyDifferent) {
    CarTuningTable table;
    LogCapture log;
    ASSERT_TRUE(table.LoadFile(std::string(KORVAN_SOURCE_DIR) + "/assets/CarTuning.json"));
    EXPECT_EQ(log.text, "");  // every key known, every value in range
    const char* names[] = {"CarCompact", "CarHatch", "CarSaloon", "CarCoupe",
                           "CarMuscle",  "CarRally", "CarGT",     "CarHyper"};
    // Sets drop duplicates, so eight entries at the end mean that no two cars share a size or a
    // mass.
    std::set<std::tuple<float, float, float>> sizes;
    std::set<float> masses;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(table.Has(name));
        const CarTuning& t = table.Get(name);
        EXPECT_EQ(t.name, name);
        sizes.insert({t.bodyHalfExtents.x, t.bodyHalfExtents.y, t.bodyHalfExtents.z});
        masses.insert(t.mass);
        EXPECT_LE(t.bodyHalfExtents.x, 0.9f);  // two cars pass side by side on the lanes
        EXPECT_LT(t.centerOfMass.y, t.bodyCenter.y);
    }
    EXPECT_EQ(sizes.size(), 8u);
    EXPECT_EQ(masses.size(), 8u);
}

TEST(CarTuningTable, BadInputIsLoggedAndKeepsSafeValues) {
    CarTuningTable table;
    LogCapture log;
    ASSERT_TRUE(table.LoadText(R"({
        "defaults": {"mass_kg": 1000, "gears": 4},
        "cars": {
            "Good": {"mass_kg": 1500, "drive": "all", "bodyHalfExtents_m": [1, 0.5, 2]},
            "Bad": {"mass_kg": -3, "tyreFriction": "grippy", "gears": 40, "drive": "sideways",
                    "bodyHalfExtents_m": [1, 0], "wheelRadius_m": 1e9, "madeUp": 1},
            "Wraps": {"gears": 4294967301},
            "BeyondAFloat": {"bodyCenter_m": [0, 3e62, 0], "centerOfMass_m": [0, 0.4, -1e39],
                             "bodyHalfExtents_m": [0.9, 1e-300, 2]},
            "NotACar": 7
        }})"));
    EXPECT_FLOAT_EQ(table.Get("Good").mass, 1500.0f);
    EXPECT_EQ(table.Get("Good").drive, CarTuning::Drive::All);
    EXPECT_EQ(table.Get("Good").gears, 4);  // from the defaults
    const CarTuning& bad = table.Get("Bad");
    // The last fallback. Mass and gears have entries in the file's defaults, so bad ones become
    // 1000 and 4, while the other bad fields fall through to these values.
    const CarTuning builtIn;
    EXPECT_FLOAT_EQ(bad.mass, 1000.0f);
    EXPECT_FLOAT_EQ(bad.tyreFriction, builtIn.tyreFriction);
    EXPECT_EQ(bad.gears, 4);
    EXPECT_EQ(table.Get("Wraps").gears, 4) << "2^32 + 5 is no 5";
    // Finite as doubles, but infinite or zero once they are floats.
    const CarTuning& beyond = table.Get("BeyondAFloat");
    // One bad component discards the whole vector: 3e62 and -1e39 exceed the float limit of about
    // 3.4e38 and 1e-300 becomes 0, so even the usable 0.9 and 2 beside it are dropped.
    EXPECT_EQ(beyond.bodyCenter, builtIn.bodyCenter);
    EXPECT_EQ(beyond.centerOfMass, builtIn.centerOfMass);
    EXPECT_EQ(beyond.bodyHalfExtents, builtIn.bodyHalfExtents);
    EXPECT_EQ(bad.drive, builtIn.drive);
    EXPECT_EQ(bad.bodyHalfExtents, builtIn.bodyHalfExtents);
    EXPECT_FLOAT_EQ(bad.wheelRadius, builtIn.wheelRadius);
    EXPECT_FALSE(table.Has("NotACar"));
    for (const char* word : {"mass_kg", "tyreFriction", "gears", "drive", "bodyHalfExtents_m", "wheelRadius_m",
                             "madeUp", "NotACar"}) {
        EXPECT_NE(log.text.find(word), std::string::npos) << word;
    }

    log.text.clear();
    // An unknown name gets the file's defaults, and a second lookup adds no second line.
    EXPECT_FLOAT_EQ(table.Get("Nobody").mass, 1000.0f);
    EXPECT_FLOAT_EQ(table.Get("Nobody").mass, 1000.0f);
    EXPECT_NE(log.text.find("Nobody"), std::string::npos);
    EXPECT_EQ(std::count(log.text.begin(), log.text.end(), '\n'), 1) << "once per name: " << log.text;
    EXPECT_FALSE(table.LoadText("{not json"));
    EXPECT_FALSE(table.LoadFile("/nonexistent/CarTuning.json"));
    EXPECT_TRUE(table.Has("Good"));  // what was read stays
}

TEST(CarTuningTable, ABrokenFileIsRefusedInOneLineAndEveryCarDrivesOnTheDefaults) {
    Korvan::Testing::TempDir dir;
    Korvan::Testing::WriteText(dir / "not-json", "{\"cars\": {");
    Korvan::Testing::WriteText(dir / "array", "[1, 2]");
    // Valid JSON, yet without cars the file is refused as a whole, so its mass of 900 must not be
    // used either.
    Korvan::Testing::WriteText(dir / "no-cars", R"({"defaults": {"mass_kg": 900}})");
    std::filesystem::create_directory(dir / "directory");
    // Opening a FIFO for reading normally blocks until a writer appears, and none does here, so a
    // loader that waited for one would hang the test.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
    const CarTuning builtIn;
    for (const char* name : {"not-json", "array", "no-cars", "directory", "fifo", "missing"}) {
        SCOPED_TRACE(name);
        CarTuningTable table;
        LogCapture log;
        EXPECT_FALSE(table.LoadFile(dir / name));
        // The 25 lookups go round eight names, so each name comes up at least three times. After a
        // refused load they must add nothing to the one line already logged.
        for (int lookup = 0; lookup < 25; ++lookup) {
            EXPECT_FLOAT_EQ(table.Get("Car" + std::to_string(lookup % 8)).mass, builtIn.mass);
        }
        EXPECT_EQ(std::count(log.text.begin(), log.text.end(), '\n'), 1) << log.text;
        EXPECT_NE(log.text.find("refused"), std::string::npos) << log.text;
        EXPECT_NE(log.text.find("default tuning"), std::string::npos) << log.text;
    }
}
