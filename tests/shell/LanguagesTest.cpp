// Languages: every interface text the screens show exists in both languages; a text the
// content lacks; the language dialog stores the choice and reloads the screen in it; the
// choice outlives the game; a run language (--lang) is for its run only; a translated
// text with no text component to go into, and a help panel in each language.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ShellSceneFixture.h"
#include "core/PreferenceKeys.h"
#include "core/SceneNames.h"
#include "engine/base/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/KeyboardFocus.h"
#include "persistence/LevelSO.h"
#include "persistence/TextLocalizationSO.h"
#include "shell/HelpPanelLocalizationController.h"
#include "shell/InterfaceTexts.h"
#include "shell/TextKeys.h"
#include "shell/TextLocalizationController.h"

namespace hb {
namespace {

// Drives the game through its real screens and checks which language their texts come out in. A
// test stores a language preference, sets a run language or fakes the device's locale, calls
// StartGame so that a new game picks it up, opens a scene and reads captions back from its
// objects. The order matters: content edits, preferences and locale have to be in place before
// StartGame, and a scene has to be opened again before its captions are read in a new language.
// Tests about gaps in the content also count lines of the captured log, which shows that a
// fallback was reported and how often.
class LanguagesTest : public test::ShellSceneFixture {
protected:
    /// Installs a copy of the shipped content with `edit` applied to one of its files.
    void InstallEditedContent(const char* file, const std::function<void(Json&)>& edit) {
        // The copy sits beside the persistent data folder, so the shipped files stay untouched. No
        // overwrite option is given: a second call with the same target throws on files that
        // already exist.
        const std::filesystem::path dir = Files::PersistentDataPath().parent_path() / "edited-content";
        std::filesystem::copy(HB_SOURCE_DIR "/content", dir, std::filesystem::copy_options::recursive);
        Json json = *ParseJson(*Files::ReadText(dir / file));
        edit(json);
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // on disk before Load reads it.
        std::ofstream(dir / file) << DumpJson(json);
        ContentLoadResult loaded = ContentDatabase::Load(dir);
        // A failed ASSERT leaves this helper alone, not the calling test, and requires the helper
        // to return void.
        ASSERT_NE(loaded.database, nullptr);
        ContentDatabase::Install(std::move(loaded.database));
    }
    // Counts lines, not occurrences: the comparison adds 1 for a line holding `part` once or
    // several times.
    int LogLinesWith(std::string_view part) const {
        int n = 0;
        for (const LogLine& l : log.Lines()) n += l.text.find(part) != std::string::npos;
        return n;
    }
};

TEST_F(LanguagesTest, EveryInterfaceTextOfTheScreensIsInTheContentInBothLanguages) {
    const ContentDatabase& content = *ContentDatabase::Get();
    for (std::string_view key : texts::kAllInterfaceTextKeys) {
        // The pointer is dereferenced below, hence ASSERT for the lookup and EXPECT for the two
        // texts, so both languages of a key are reported.
        const TextLocalizationSO* text = content.FindText(key);
        ASSERT_NE(text, nullptr) << key;
        EXPECT_FALSE(text->content.empty()) << key;
        EXPECT_FALSE(text->contentRu.empty()) << key;
    }
}

TEST_F(LanguagesTest, AnInterfaceTextTheContentLacksShowsItsEnglishOrElseItsKeyLoggedOnce) {
    // Makes two different gaps. The story text keeps its entry and its English but loses its
    // Russian; the settings text loses its whole entry, so not even English is left and the key
    // itself becomes the caption in both languages.
    InstallEditedContent(ContentDatabase::textsFile, [](Json& json) {
        json["texts"][std::string(texts::kMenuStory)]["contentRu"] = "";
        json["texts"].erase(std::string(texts::kMenuSettings));
    });
    struct Case {
        const char* language;
        const char* exit;  // a caption the edit left alone
    };
    for (const Case& c : {Case{"EN", "Exit"}, Case{"RU", "Выход"}}) {
        SCOPED_TRACE(c.language);
        // Stored ahead of StartGame, so the new game begins in this language.
        Preferences::SetString(prefs::kPlayerLanguage, c.language);
        StartGame();
        Open(scenes::kMainMenu);
        Open(scenes::kMainMenu);
        EXPECT_EQ(Caption("StoryButton"), "Story");
        EXPECT_EQ(Caption("SettingsButton"), texts::kMenuSettings);
        EXPECT_EQ(Caption("ExitButton"), c.exit);
    }
    // Two builds of the menu in each language, and each gap said once.
    EXPECT_EQ(LogLinesWith("\"Story\" has no Russian"), 1);
    // Both language passes run into the missing entry, while the missing Russian matters to the RU
    // pass alone; a single line is expected for either.
    EXPECT_EQ(LogLinesWith("\"menu.settings\" is not in the content"), 1);
}

TEST_F(LanguagesTest, ARecordsMissingRussianShowsItsEnglish) {
    // Blanks the Russian title of the first level and leaves the second as a control, so the test
    // tells a fallback for one record from a map that shows English throughout.
    InstallEditedContent(ContentDatabase::levelsFile,
                         [](Json& json) { json["allGameLevels"][0]["titleRU"] = ""; });
    Preferences::SetString(prefs::kPlayerLanguage, "RU");
    StartGame();
    Open(scenes::kStoryModeMap);
    const LevelSO& first = *ContentDatabase::Get()->Levels().allGameLevels.front();
    const LevelSO& second = *ContentDatabase::Get()->Levels().allGameLevels.at(1);
    // Reads the title drawn on the map, not the record: a level with id 3 is looked up as the
    // object "Level_3" and its child "Title".
    auto title = [this](const LevelSO& level) {
        return Named("Level_" + std::to_string(level.id)).FindChild("Title")->GetComponent<Text>()->text;
    };
    EXPECT_EQ(title(first), first.title);
    EXPECT_EQ(title(second), second.titleRU);
    EXPECT_EQ(LogLinesWith("\"" + first.title + "\" has no Russian"), 1);
}

TEST_F(LanguagesTest, APlaceholderIsFilledWhereverItStands) {
    struct Case {
        const char* text;
        const char* placeholder;
        const char* value;
        const char* filled;
    };
    // The second case needs both marks replaced. In the third the value equals the placeholder, so
    // a fill that searched its own output again would find the mark forever; the search has to go
    // on behind the inserted value.
    for (const Case& c : {
             Case{"Opens in act {act}", "{act}", "2", "Opens in act 2"},
             Case{"{coin} of {coin}", "{coin}", "40", "40 of 40"},
             Case{"«{character}»", "{character}", "{character}", "«{character}»"},  // a value like the mark
             Case{"No mark here", "{act}", "3", "No mark here"},
         }) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(InterfaceTexts::Fill(c.text, c.placeholder, c.value), c.filled);
    }
}

TEST_F(LanguagesTest, TextsThatSayDifferentThingsInEnglishSayDifferentThingsInRussian) {
    // A Russian text shared by two English ones loses what tells them apart ("MAX HEALTH"
    // of the upgrades beside the level's "HEALTH"). The language's own name is the one
    // pair that may meet: "Русский" names the language in both.
    std::map<std::string, std::pair<std::string, std::string>> byRussian;  // Russian -> key, English
    for (const auto& [key, text] : ContentDatabase::Get()->Texts()) {
        if (key == texts::kSettingsLanguageName) continue;
        // try_emplace leaves an existing entry alone, so `at` points to the first key seen with
        // this Russian text, whether or not the insertion took place.
        auto [at, fresh] = byRussian.try_emplace(text->contentRu, key, text->content);
        if (!fresh) {
            // Two keys may share a Russian text as long as their English is the same too; a shared
            // Russian with differing English fails and names both keys.
            EXPECT_EQ(at->second.second, text->content)
                << key << " and " << at->second.first << " are both \"" << text->contentRu << "\" in Russian";
        }
    }
}

TEST_F(LanguagesTest, ChoosingRussianReloadsTheScreenInRussianAndTheChoiceOutlivesTheGame) {
    Preferences::SetString(prefs::kPlayerLanguage, "EN");
    Open(scenes::kSettings);
    EXPECT_EQ(TextIn("Title"), "Settings");
    EXPECT_EQ(Caption("BackButton"), "Back");
    // Taken after the settings screen is open, so the later check for `loads + 1` means exactly
    // one reload caused by the choice.
    const uint64_t loads = Loads();

    Tap("LanguageButton");
    ASSERT_TRUE(Shown("LanguageDialog"));
    Tap("RussianButton");
    Frame();  // the reloaded screen's start steps
    EXPECT_EQ(Loads(), loads + 1);
    EXPECT_EQ(Scene(), "Settings");
    EXPECT_FALSE(Shown("LanguageDialog"));
    EXPECT_EQ(TextIn("Title"), "Настройки");
    EXPECT_EQ(Caption("BackButton"), "Назад");
    EXPECT_EQ(Caption("LanguageButton"), "Русский");
    EXPECT_EQ(TextIn("MusicSliderLabel"), "Музыка");

    // A new game has nothing but the stored preference to go by, which shows that the choice was
    // saved and not just applied to the running screen.
    StartGame();
    Open(scenes::kMainMenu);
    EXPECT_TRUE(Game().ShouldShowRussianTexts());
    EXPECT_EQ(Caption("StoryButton"), "Сюжет");

    // And back, from the menu's own scene.
    Open(scenes::kSettings);
    Tap("LanguageButton");
    Tap("EnglishButton");
    Frame();
    EXPECT_EQ(TextIn("Title"), "Settings");
    EXPECT_EQ(Preferences::GetString(prefs::kPlayerLanguage), "EN");
}

/// The device's language for the duration of a test (SDL reads the locale variables).
class DeviceLanguage {
public:
    // Clears all four variables before setting LANG, because the other three take precedence over
    // it and a value from the machine running the tests would win.
    explicit DeviceLanguage(const char* locale) {
        for (const char* name : kNames) {
            const char* v = std::getenv(name);
            // Copied into a string before unsetenv, which may invalidate the pointer from getenv.
            // An empty optional marks a variable that was not set, as distinct from one set to an
            // empty text.
            saved_.push_back(v ? std::optional<std::string>(v) : std::nullopt);
            unsetenv(name);
        }
        setenv("LANG", locale, 1);
    }
    // Restores in the destructor, so the process gets its locale back even when an ASSERT ends the
    // test early. A variable that was absent before is removed again, not set to empty.
    ~DeviceLanguage() {
        for (size_t i = 0; i < std::size(kNames); ++i) {
            if (saved_[i])
                setenv(kNames[i], saved_[i]->c_str(), 1);
            else
                unsetenv(kNames[i]);
        }
    }

private:
    // saved_ is filled in this order and read back by the same index.
    static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::optional<std::string>> saved_;
};

TEST_F(LanguagesTest, AFirstStartOnARussianDeviceSpeaksRussianUntilThePlayerChoosesEnglish) {
    // Has to exist before StartGame and lives to the end of the test. The second start therefore
    // still happens on a Russian device, and English there can come from the stored choice alone.
    DeviceLanguage russianDevice("ru_RU.UTF-8");
    StartGame();
    Open(scenes::kMainMenu);
    EXPECT_EQ(Caption("StoryButton"), "Сюжет");
    EXPECT_FALSE(Preferences::HasKey(prefs::kPlayerLanguage)) << "the device's language is asked, not stored";

    Open(scenes::kSettings);
    Tap("LanguageButton");
    Tap("EnglishButton");
    StartGame();
    Open(scenes::kMainMenu);
    EXPECT_EQ(Caption("StoryButton"), "Story");
}

TEST_F(LanguagesTest, ARunLanguageHoldsForItsRunOnlyUntilThePlayerChooses) {
    Preferences::SetString(prefs::kPlayerLanguage, "EN");
    // Set on the class before the game starts, with a different language in the preferences: the
    // captions must follow RU while the stored value stays EN.
    GameManager::SetRunLanguage("RU");
    StartGame();
    Open(scenes::kMainMenu);
    EXPECT_EQ(Caption("SettingsButton"), "Настройки");
    EXPECT_EQ(Preferences::GetString(prefs::kPlayerLanguage), "EN");

    // The player's own choice ends the run language and is stored.
    Open(scenes::kSettings);
    Tap("LanguageButton");
    // English is already the stored value here, so the choice must take effect even though the
    // preference does not change; comparing with the stored language alone would leave the screen
    // Russian.
    Tap("EnglishButton");
    Frame();
    EXPECT_EQ(TextIn("Title"), "Settings");
    // Takes the run language away so that the next start shows what was stored.
    GameManager::SetRunLanguage("");
    StartGame();
    Open(scenes::kMainMenu);
    EXPECT_FALSE(Game().ShouldShowRussianTexts());
}

TEST_F(LanguagesTest, ATranslatedTextWithNoTextComponentLogsOneLineNamingItsObject) {
    Open(scenes::kMainMenu);
    Object& bare = world->CreateObject("BareLabel");
    bare.AddComponent<TextLocalizationController>().localization =
        ContentDatabase::Get()->FindText("menu.story");
    // Drops the lines logged while the menu was opened, so the count below covers just the bare
    // label.
    log.Clear();
    Run(0.1f);
    int lines = 0;
    for (const LogLine& l : log.Lines())
        if (l.text.find("TextLocalizationController") != std::string::npos) {
            ++lines;
            EXPECT_NE(l.text.find("BareLabel"), std::string::npos) << l.text;
        }
    EXPECT_EQ(lines, 1);
}

TEST_F(LanguagesTest, AHelpPanelInEnglishStaysAsAuthoredAndInRussianSwapsItsObjects) {
    for (const char* language : {"EN", "RU"}) {
        SCOPED_TRACE(language);
        Preferences::SetString(prefs::kPlayerLanguage, language);
        StartGame();
        Open(scenes::kMainMenu);
        Object& panel = world->CreateObject("Help");
        Object& en = world->CreateObject("En", &panel);
        Object& ru = world->CreateObject("Ru", &panel);
        Object& both = world->CreateObject("Both", &panel);
        // The authored state is English shown and Russian hidden. English must leave it as it is,
        // Russian must flip both, and "Both", being in neither list, stays visible either way.
        ru.SetActive(false);
        auto& help = panel.AddComponent<HelpPanelLocalizationController>();
        help.enTexts = {&en};
        help.ruTexts = {&ru};
        Frame();
        const bool russian = std::string(language) == "RU";
        EXPECT_EQ(en.IsActiveSelf(), !russian);
        EXPECT_EQ(ru.IsActiveSelf(), russian);
        EXPECT_TRUE(both.IsActiveSelf());
    }
}

TEST_F(LanguagesTest, TheLevelsCaptionsFollowTheLanguage) {
    Preferences::SetString(prefs::kPlayerLanguage, "RU");
    Open(scenes::kMainMenu);
    Game().setCurrentLevel(Game().GetLevelsListSO()->allGameLevels.front());
    Open(scenes::kLevel);
    Frame();
    // rfind with position 0 is a test for a prefix. The number after the slash is left out of the
    // comparison.
    EXPECT_EQ(TextIn("ProximityAlertText").rfind("ПОДОЗРЕНИЕ  0 / ", 0), 0u) << TextIn("ProximityAlertText");
    EXPECT_EQ(Named("HealthPanel").FindChild("Label")->GetComponent<Text>()->text, "ЗДОРОВЬЕ");
    EXPECT_EQ(Caption("LeaveButton"), "Отключиться");
    EXPECT_TRUE(Shown("HelpRU"));
    EXPECT_FALSE(Shown("HelpEN"));
}

TEST_F(LanguagesTest, EveryButtonOfTheMainMenuSaysWhatItDoesInBothLanguages) {
    // Returns the captions by value, keyed by object name, which stays the same across languages;
    // the first map thus outlives the menu it was read from and can be compared with the second.
    auto captions = [this](const char* language) {
        Open(scenes::kMainMenu);
        Game().SetPlayerLanguage(language);
        Open(scenes::kMainMenu);
        std::map<std::string, std::string> out;
        for (Button* b : ui::FocusableButtons(*world))
            out[b->GetObject().GetName()] = Caption(b->GetObject().GetName());
        return out;
    };
    const auto english = captions("EN");
    const auto russian = captions("RU");
    ASSERT_EQ(english.size(), russian.size());
    EXPECT_TRUE(english.count("ConsoleButton"));
    for (const auto& [name, caption] : english) {
        EXPECT_FALSE(caption.empty()) << name;
        // Equal sizes do not prove equal names, but `at` throws if a button of the English menu is
        // absent from the Russian one.
        EXPECT_NE(russian.at(name), caption) << name << " says the same in both languages";
    }
}

}  // namespace
}  // namespace hb
