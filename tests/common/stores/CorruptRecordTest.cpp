/*
 * Tests what the records do with files they cannot use and with saves that fail. Most tests plant
 * something under a record's name, capture the log, construct the record and then check its
 * values, the files kept aside and the lines logged. Unusable contents are moved aside and the
 * record starts from defaults, while a file that cannot be opened or moved stays in place and the
 * object goes on in memory without saving over it. Two tests must take away access, by dropping
 * privileges or locking the directory, because permission bits do not stop root.
 */
#include "common/stores/CarSettings.h"
#include "common/stores/GameData.h"
#include "common/stores/GameSettings.h"
#include "common/stores/RecordsFixture.h"

#include "support/Unprivileged.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <iterator>

namespace Korvan::Common::Stores::Impls {
namespace {

using Testing::Catalogue;
using Testing::RecordsTest;
using Korvan::Testing::FilesStartingWith;

// The record name serves both as the file to write and as the choice of class to load.
struct Case {
    const char* record;
    std::string text;
};

// Files the game could never have written. Each is kept aside and the record starts as on a
// first launch.
const Case kCorrupt[] = {
    {"GameData", ""},
    {"GameData", R"({"_currency":1000,"_highScore":[{"type":0,)"},  // truncated by a crash mid-write
    {"GameData", "\xEF\xBB\xBF{\"_currency\":5}junk"},
    {"GameData", "null"},
    {"GameData", R"({"_currency":-1})"},
    {"GameData", R"({"_currency":4294967296})"},
    {"GameData", R"({"_currency":"1000"})"},
    {"GameData", R"({"_currency":10.5})"},
    {"GameData", R"({"_highScore":{"type":0}})"},
    {"GameData", R"({"_highScore":[5]})"},
    {"GameData", R"({"_highScore":[{"type":"5","score":1}]})"},
    {"GameData", R"({"_highScore":[{"type":2147483648,"score":1}]})"},  // no game type can be
    {"GameData", R"({"_highScore":[{"type":0,"score":-3}]})"},
    {"GameSettings", R"({"_soundEnabled":1})"},
    {"GameSettings", R"({"_graphicsQuality":3})"},
    {"GameSettings", R"({"_graphicsQuality":-1})"},
    {"GameSettings", R"([true,2])"},
    {"CarSettings", R"({"_carId":"1"})"},
    {"CarSettings", R"({"_carId":2147483648})"},
    {"CarSettings", R"({"_carIndex":false})"},
    {"CarSettings", R"({"_cars":[{"id":1,"price":-100}]})"},
    {"CarSettings", R"({"_cars":[{"id":1,"engineLevel":2.5}]})"},
    {"CarSettings", R"({"_cars":[{"id":1,"throttleHelper":"0.8"}]})"},
    {"CarSettings", R"({"_cars":[{"id":1,"throttleHelper":1e300}]})"},
    {"CarSettings", R"({"_cars":[{"id":1,"unlocked":"yes"}]})"},
    {"CarSettings", R"({"_cars":[7]})"},
    {"CarSettings", R"({"_freeUpgrades":{"0":2}})"},
    {"CarSettings", R"({"_freeUpgrades":[{"type":1.5,"count":1}]})"},
    {"CarSettings", R"({"_freeUpgrades":[{"type":1,"count":1},{"type":1,"count":2}]})"},
};

TEST_F(RecordsTest, AFileTheGameNeverWroteIsMovedAsideAndTheRecordStartsFromDefaults) {
    const auto catalogue = Catalogue({{1, 0, true}, {2, 100}});
    for (const auto& c : kCorrupt) {
        SCOPED_TRACE(testing::Message() << c.record << ": " << c.text);
        // A clean directory for each case, so that the one file kept aside is the one from this
        // case.
        for (const auto& name : FilesStartingWith(dir.Path(), "")) std::filesystem::remove_all(dir / name);
        Write(c.record, c.text);
        Korvan::Testing::LogCapture log;

        const std::string record = c.record;
        if (record == "GameData") {
            GameData data(dir.Path());
            EXPECT_EQ(data.Currency(), 1000u);
            EXPECT_EQ(data.HighScore().size(), 5u);
            // GameData writes its defaults at once, whereas the other two write nothing before
            // their first change. The 18 characters compared end with the comma after 1000.
            EXPECT_EQ(Text("GameData").substr(0, 18), R"({"_currency":1000,)") << "the new first-launch file";
        } else if (record == "GameSettings") {
            GameSettings settings(dir.Path());
            EXPECT_TRUE(settings.SoundEnabled());
            EXPECT_EQ(settings.GraphicsQuality(), Quality::High);
            EXPECT_FALSE(Exists("GameSettings"));
        } else {
            CarSettings settings(dir.Path(), catalogue);
            EXPECT_EQ(settings.CarId(), 1);
            ASSERT_EQ(settings.GetCars().size(), 2u);
            EXPECT_EQ(settings.GetCars()[0].engineLevel, 1);
            EXPECT_FALSE(Exists("CarSettings"));
        }

        const auto aside = Aside(c.record);
        ASSERT_EQ(aside.size(), 1u);
        // Compared in full, so nothing of the player's file is lost, not even the byte order mark
        // or the junk after the JSON.
        EXPECT_EQ(Text(aside[0]), c.text) << "the unreadable file is kept as it was";
        const auto errors = log.Errors();
        ASSERT_EQ(errors.size(), 1u);
        // The log names the file kept aside, so it can be found again.
        EXPECT_NE(errors[0].find(aside[0]), std::string::npos) << errors[0];
    }
}

TEST_F(RecordsTest, ValuesAtTheEdgesOfTheirRangesAreNotCorrupt) {
    // 4294967295 is the largest std::uint32_t; one more is among the corrupt cases above.
    Write("GameData", R"({"_currency":4294967295,"_highScore":[{"type":4,"score":4294967295},{"type":0,"score":0}]})");
    Write("GameSettings", R"({"_soundEnabled":true,"_graphicsQuality":0})");
    // Besides the integer limits this holds the largest finite float in both signs and 1e-45,
    // which rounds to the smallest one above zero. The object under "car" and the unknown key
    // "_new" must not count as damage either.
    Write("CarSettings", R"({"_carIndex":-2147483648,"_cars":[{"car":{"any":"value"},"id":-2147483648,)"
                         R"("throttleHelper":-3.4028235e38,"steeringHelper":3.4028235e38,"brakingHelper":1e-45}],)"
                         R"("_freeUpgrades":[{"type":2,"count":-2147483648}],"_carId":2147483647,"_new":null})");
    Korvan::Testing::LogCapture log;
    GameData data(dir.Path());
    GameSettings settings(dir.Path());
    CarSettings cars(dir.Path(), Catalogue({{1, 0}}));
    EXPECT_EQ(data.Currency(), 4294967295u);
    EXPECT_EQ(settings.GraphicsQuality(), Quality::Low);
    // Written as a subtraction because 2147483648 does not fit an int, so the literal with a minus
    // sign would have a wider type.
    EXPECT_EQ(cars.FreeUpgrades().at(UpgradeType::Brake), -2147483647 - 1);
    // Only errors are ruled out: the stored _carId is not in the catalogue, and that may be warned
    // about.
    EXPECT_TRUE(log.Errors().empty());
    // Three records and nothing else, so no file was moved aside.
    EXPECT_EQ(FilesStartingWith(dir.Path(), "").size(), 3u);
}

TEST_F(RecordsTest, AFailedSaveKeepsTheStateAndTheOldFileAndTheNextChangeTriesAgain) {
    GameData data(dir.Path());
    const std::string old = Text("GameData");
    std::filesystem::create_directory(File("GameData.tmp"));  // the save cannot create its temporary
    {
        Korvan::Testing::LogCapture log;
        // The change is kept in memory although its save fails: 1000 + 500 is expected below.
        data.AddCurrency(500);
        EXPECT_EQ(log.Errors().size(), 1u);
    }
    EXPECT_EQ(data.Currency(), 1500u);
    EXPECT_EQ(Text("GameData"), old);

    std::filesystem::remove(File("GameData.tmp"));
    // A save writes the whole state, not the last change, so the 500 from the failed save reaches
    // the disk with this 1.
    data.AddCurrency(1);
    EXPECT_EQ(GameData(dir.Path()).Currency(), 1501u);
}

TEST_F(RecordsTest, WhatIsNoRecordFileIsMovedAsideWithoutWaitingAndTheRecordStartsFromDefaults) {
    // The last maker writes well-formed JSON whose padding alone is as long as the read limit, so
    // it is refused for its size; were it loaded, the currency would be 5.
    const std::function<void()> makers[] = {
        [&] { std::filesystem::create_symlink("/dev/zero", File("GameData")); },  // reads without end
        [&] { ASSERT_EQ(::mkfifo(File("GameData").c_str(), 0644), 0); },          // opening it waits for a writer
        [&] { std::filesystem::create_directory(File("GameData")); },
        [&] { Write("GameData", R"({"_currency":5,"_pad":")" + std::string(Engine::Files::kMaxReadBytes, ' ') + "\"}"); },
    };
    for (std::size_t i = 0; i < std::size(makers); ++i) {
        SCOPED_TRACE(testing::Message() << "case " << i);
        // remove_all deletes a symlink itself and not what it points to, so /dev/zero is left
        // alone.
        for (const auto& name : FilesStartingWith(dir.Path(), "")) std::filesystem::remove_all(dir / name);
        makers[i]();
        Korvan::Testing::LogCapture log;
        GameData data(dir.Path());
        EXPECT_EQ(data.Currency(), 1000u);
        EXPECT_EQ(Aside("GameData").size(), 1u) << "kept, under another name";
        // symlink_status does not follow links, so a symlink still standing under the name would
        // fail this check.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(File("GameData"))))
            << "the first-launch file takes its place";
        ASSERT_EQ(log.Errors().size(), 1u);
    }
}

TEST_F(RecordsTest, AFileThatCannotBeOpenedIsLeftAsItIsAndNeverWrittenOver) {
    const std::string gameData = R"({"_currency":4321,"_highScore":[{"type":0,"score":9}]})";
    const std::string carSettings = R"({"_carIndex":0,"_cars":[],"_freeUpgrades":[],"_carId":2})";
    Write("GameData", gameData);
    Write("CarSettings", carSettings);
    Write("GameSettings", R"({"_soundEnabled":false,"_graphicsQuality":0})");
    for (const char* name : {"GameData", "CarSettings", "GameSettings"}) {
        std::filesystem::permissions(File(name), std::filesystem::perms::none);
    }
    // The directory stays writable for other users, so a rename or a new file would succeed there.
    // If the records are left alone, it is because the code holds back and not because the
    // directory forbids it.
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::all);
    const auto catalogue = Catalogue({{1, 0, true}, {2, 100}});

    // Root may open files whatever their mode, so the records must be loaded without privileges
    // for the permissions to matter. The body reports by its return value and stderr instead of
    // using test macros, and true comes back as 0.
    const int result = Korvan::Testing::RunUnprivileged([&] {
        Korvan::Testing::LogCapture log;
        GameData data(dir.Path());
        CarSettings cars(dir.Path(), catalogue);
        GameSettings settings(dir.Path());
        // Each record gets a change that would normally be saved at once; here it may take effect
        // in memory only.
        data.SetCurrency(5);
        cars.SetCarId(1);
        settings.SetSoundEnabled(true);
        const auto errors = log.Errors();
        // Three errors for three loads: the refused saves that follow the setters add none.
        bool passed = data.Currency() == 5 && cars.CarId() == 1 && errors.size() == 3;
        for (const auto& line : errors) passed = passed && line.find("Permission denied") != std::string::npos;
        for (const auto& line : log.Warnings()) std::fprintf(stderr, "warning: %s\n", line.c_str());
        if (!passed) {
            for (const auto& line : errors) std::fprintf(stderr, "error: %s\n", line.c_str());
        }
        return passed;
    });
    ASSERT_EQ(result, 0) << "the game runs on defaults in memory with one line per file";

    // Nothing was moved aside even though the directory would have allowed it: a file that cannot
    // be opened may be perfectly good.
    EXPECT_TRUE(Aside("GameData").empty() && Aside("CarSettings").empty() && Aside("GameSettings").empty());
    EXPECT_FALSE(Exists("GameData.tmp"));
    // Once the permission is mended, the progress is all there.
    for (const char* name : {"GameData", "CarSettings", "GameSettings"}) {
        std::filesystem::permissions(File(name), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
    EXPECT_EQ(Text("GameData"), gameData);
    EXPECT_EQ(Text("CarSettings"), carSettings);
    // The stored values return, not the 5, car 1 and enabled sound that were set in memory.
    EXPECT_EQ(GameData(dir.Path()).Currency(), 4321u);
    EXPECT_EQ(CarSettings(dir.Path(), catalogue).CarId(), 2);
    EXPECT_FALSE(GameSettings(dir.Path()).SoundEnabled());
}

TEST_F(RecordsTest, ADirectoryWhereARecordShouldBeIsMovedAsideToo) {
    std::filesystem::create_directory(File("GameSettings"));
    Korvan::Testing::LogCapture log;
    GameSettings settings(dir.Path());
    settings.SetSoundEnabled(false);
    EXPECT_EQ(Aside("GameSettings").size(), 1u);
    // The move frees the name, so this save succeeds; quality 2 is the default, as the directory
    // held no value to load.
    EXPECT_EQ(Text("GameSettings"), R"({"_soundEnabled":false,"_graphicsQuality":2})");
    EXPECT_EQ(log.Errors().size(), 1u);
}

}
}

namespace Korvan::Common::Stores::Impls {
namespace {

// Stops renames inside dir, even for root: the immutable flag where the file system has it, else
// a read-only mode (which binds only other users). False when neither can be had here.
bool LockDirectory(const std::filesystem::path& dir, bool locked) {
    // Becomes true only if the flag was really set, so a file system without it, or a user who may
    // not change it, falls through to the mode.
    bool immutable = false;
    if (const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); fd >= 0) {
        int flags = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            // Starts from the flags just read, so the directory's other flags survive the change.
            flags = locked ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            immutable = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
    }
    if (immutable) return true;
    // Mode bits would not hold root back, so claiming a lock here would make the test fail for the
    // wrong reason.
    if (::geteuid() == 0) return false;
    using std::filesystem::perms;
    // Without the write bit no entry of the directory can be renamed, while read and execute still
    // let the record be found and read.
    std::filesystem::permissions(dir, locked ? perms::owner_read | perms::owner_exec : perms::owner_all);
    return true;
}

TEST_F(RecordsTest, AnUnreadableFileThatCannotBeMovedAsideIsNeverWrittenOver) {
    Write("GameData", "{\"_currency\":");
    // If renames cannot be stopped, the file would simply be moved aside and there would be
    // nothing to test.
    if (!LockDirectory(dir.Path(), true)) GTEST_SKIP() << "cannot stop renames in " << dir.Path();
    Korvan::Testing::LogCapture log;
    // The load happens under the lock: the text does not parse, and the move that would normally
    // follow fails.
    GameData data(dir.Path());
    ASSERT_TRUE(LockDirectory(dir.Path(), false));
    EXPECT_EQ(data.Currency(), 1000u) << "the game goes on from the defaults";
    data.SetCurrency(5);
    // The broken text still stands after the change, because a record whose file could not be
    // moved aside refuses to save over it.
    EXPECT_EQ(Text("GameData"), "{\"_currency\":");
    EXPECT_TRUE(Aside("GameData").empty());
    const auto errors = log.Errors();
    ASSERT_EQ(errors.size(), 1u) << "one line: the saves it refuses say nothing more";
    EXPECT_NE(errors[0].find("cannot be moved aside"), std::string::npos) << errors[0];
}

}
}
