/*
 * Checks how the text service picks a language, looks up texts and becomes ready. The language
 * comes from a preferred setting or from the locale variables of the environment, and a lookup
 * falls back from that language to English and then to the key itself. The fixture clears the
 * locale variables and restores them, so the machine's own settings do not matter. Some tests
 * write small tables of their own, while others use the shipped ones.
 */
#include "engine/app/Application.h"
#include "engine/core/Paths.h"
#include "engine/scene/BehaviourOf.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Localization.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace Korvan::Engine {

namespace {

// Sets an environment variable for one test and puts it back.
class ScopedEnv {
public:
    // The name is kept as a pointer, so it must outlive the object, as a string literal does. A
    // null value removes the variable.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied because the pointer from getenv may become invalid once the
        // variable is set.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    // A variable that did not exist before is removed again, not left empty. Nested objects unwind
    // in reverse order, each restoring what it found.
    ~ScopedEnv() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Waits for the service and counts the frames it took.
class Waiter final : public BehaviourOf<Waiter> {
public:
    static void Fields(auto&) {}
    void Start() override { StartRoutine(Wait()); }
    Routine Wait() {
        // done turns true only once the routine resumes after this await.
        co_await Localization::InitializationOperation();
        done = true;
    }
    bool done = false;
};

}

class LocalizationTest : public ::testing::Test {
protected:
    LocalizationTest() { Localization::SetPreferredLanguage(""); }
    // Language and assets path are set through static calls and would otherwise carry over into
    // the next test.
    ~LocalizationTest() override {
        Localization::SetPreferredLanguage("");
        Paths::Reset();
    }

    // Called before the test first asks for the service, so the tables are read from here. A null
    // de leaves English as the only language.
    void UseTables(const char* en, const char* de) {
        std::filesystem::create_directories(assets / "localization");
        Korvan::Testing::WriteText(assets / "localization" / "en.json", en);
        if (de) Korvan::Testing::WriteText(assets / "localization" / "de.json", de);
        Paths::SetAssetsDir(assets.Path());
    }

    Korvan::Testing::TempDir assets;
    // The locale variables are declared before app, so they are already cleared when it is built
    // and come back only after it is gone.
    ScopedEnv lcAll{"LC_ALL", nullptr};
    ScopedEnv lcMessages{"LC_MESSAGES", nullptr};
    ScopedEnv lang{"LANG", nullptr};
    Application app;
};

TEST_F(LocalizationTest, TheLanguageComesFromTheLocaleNamesInTheirOrder) {
    struct Case {
        const char* locale;
        const char* want;
    };
    // The language is the part before the region, encoding or modifier, in lower case:
    // "DE_at@euro" gives "de".
    const Case cases[] = {{"de_DE.UTF-8", "de"}, {"en_US", "en"}, {"fr", "fr"}, {"DE_at@euro", "de"},
                          {"C", ""},           {"POSIX", ""},   {"", ""},     {"C.UTF-8", ""},
                          // The language names a table file: no path may ride in on the locale.
                          {"/tmp/evil", ""},   {"x/../de_DE", ""}, {"de\\x", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(Localization::LanguageOfLocale(c.locale), c.want);
    }
    {
        // Each variable set here outranks the one before it: LC_MESSAGES beats LANG, and LC_ALL
        // beats both.
        ScopedEnv a{"LANG", "de_DE.UTF-8"};
        EXPECT_EQ(Localization::SystemLanguage(), "de");
        ScopedEnv b{"LC_MESSAGES", "fr_FR"};
        EXPECT_EQ(Localization::SystemLanguage(), "fr");
        ScopedEnv c{"LC_ALL", "en_GB"};
        EXPECT_EQ(Localization::SystemLanguage(), "en");
    }
    // All three are unset again, as the fixture left them.
    EXPECT_EQ(Localization::SystemLanguage(), "");
}

TEST_F(LocalizationTest, EveryShippedLanguageHasTheGamesTexts) {
    const auto languages = Localization::AvailableLanguages();
    ASSERT_GE(languages.size(), 2u);
    for (const auto& language : languages) {
        SCOPED_TRACE(language);
        // Created before the service is asked for the new language, so problems met while reading
        // its tables are counted too.
        Korvan::Testing::LogCapture log;
        Localization::SetPreferredLanguage(language);
        Localization& texts = Localization::Instance();
        EXPECT_EQ(texts.Language(), language);
        for (const char* key : {"GameWinTextLoc", "GameOverTextLoc", "YourScoreTextLoc", "BuyCarText"}) {
            const std::string& text = texts.GetLocalizedString("Localization Texts", key);
            EXPECT_FALSE(text.empty());
            // A missing text comes back as its key, so a text equal to the key counts as missing.
            EXPECT_NE(text, key);
        }
        EXPECT_TRUE(log.Errors().empty());
        // A fallback to English logs a warning, so silence here shows that the texts are the
        // language's own.
        EXPECT_TRUE(log.Warnings().empty());
    }
    Localization::SetPreferredLanguage("de");
    EXPECT_EQ(Localization::Instance().GetLocalizedString("Localization Texts", "GameOverTextLoc"), "SPIEL VORBEI");
}

TEST_F(LocalizationTest, MissingTextsFallBackToEnglishThenToTheKeyWithOneLineEach) {
    UseTables(R"({"T": {"Hello": "Hello", "Bye": "Bye"}})", R"({"T": {"Hello": "Hallo"}, "Other": 5})");
    Korvan::Testing::LogCapture log;
    {
        ScopedEnv locale{"LANG", "de_CH.UTF-8"};
        Localization& texts = Localization::Instance();
        EXPECT_EQ(texts.Language(), "de");
        EXPECT_EQ(log.Errors().size(), 1u);  // the table "Other" that is not an object
        // Clears the loading error so that the counts below start from zero.
        log.Clear();
        EXPECT_EQ(texts.GetLocalizedString("T", "Hello"), "Hallo");
        EXPECT_EQ(texts.GetLocalizedString("T", "Bye"), "Bye");
        EXPECT_EQ(texts.GetLocalizedString("T", "Bye"), "Bye");
        // "Bye" is missing in German and was asked for twice, yet it warns once.
        EXPECT_EQ(log.Warnings().size(), 1u);
        EXPECT_EQ(texts.GetLocalizedString("T", "Nope"), "Nope");
        EXPECT_EQ(texts.GetLocalizedString("T", "Nope"), "Nope");
        EXPECT_EQ(texts.GetLocalizedString("Missing table", "Hello"), "Hello");
        // "Nope" is in neither language and logs once for its two lookups; the unknown table logs
        // the other error.
        EXPECT_EQ(log.Errors().size(), 2u);
    }
    // A language without tables, asked for by name, is English.
    Localization::SetPreferredLanguage("fr");
    // The German locale ended with the block above, so the English result cannot come from it.
    EXPECT_EQ(Localization::Instance().Language(), "en");
    EXPECT_EQ(Localization::Instance().GetLocalizedString("T", "Hello"), "Hello");
}

TEST_F(LocalizationTest, ACorruptTableLogsAndShowsKeys) {
    UseTables("{ not json", nullptr);
    Korvan::Testing::LogCapture log;
    Localization& texts = Localization::Instance();
    // English is the last language to fall back on, so with its table unreadable only the key is
    // left.
    EXPECT_EQ(texts.GetLocalizedString("T", "Hello"), "Hello");
    EXPECT_EQ(log.Errors().size(), 2u);  // the file, then the entry
}

TEST_F(LocalizationTest, TheInitialisationIsAwaitedAndFinishesInALaterFrame) {
    Waiter& waiter = CreateObject("Waiter").AddComponent<Waiter>();
    app.RunFrame();  // Start: the routine asks for the service, which reads its tables now
    EXPECT_TRUE(Localization::Exists());
    EXPECT_FALSE(Localization::InitializationOperation().IsDone());
    EXPECT_FALSE(waiter.done);
    app.RunFrame();
    EXPECT_TRUE(Localization::InitializationOperation().IsDone());
    // The service is done after the second frame. Whether the waiter resumes in that frame or the
    // next is left open; after the third it must have.
    app.RunFrame();
    EXPECT_TRUE(waiter.done);

    // It outlives scene loads.
    app.Scenes().Register(1, "Next", [](Scene&) {});
    Localization* before = &Localization::Instance();
    app.Scenes().LoadScene(1);
    app.RunFrame();
    EXPECT_EQ(&Localization::Instance(), before);
}

}
