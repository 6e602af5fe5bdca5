#pragma once
// Shared by the core and scene suites: a temporary data folder with real save files,
// a small hand-built story (levels, dialogs, upgrades) with its default save files,
// a GameManager template over it, and a journal of raised events.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "engine/Object.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "engine/base/Files.h"
#include "engine/base/Json.h"
#include "engine/base/Preferences.h"
#include "persistence/AbilitiesListSO.h"
#include "persistence/AbilitySO.h"
#include "persistence/DialogSO.h"
#include "persistence/DialogsListSO.h"
#include "persistence/LevelSO.h"
#include "persistence/LevelsListSO.h"
#include "persistence/PersistanceHelper.h"
#include "persistence/StoryIds.h"
#include "support/GameStateSetup.h"

namespace hb::test {

/// A fresh persistent data folder and resource folder for one test; both are removed
/// afterwards and the engine goes back to its default folders.
class TempFolders {
public:
    TempFolders() {
        std::string pattern = (std::filesystem::temp_directory_path() / "hexbreach-test-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        Files::SetPersistentDataPath(root_ / "data");
        Files::SetResourcePath(root_ / "content");
        Preferences::Reload();
    }
    ~TempFolders() {
        Files::SetPersistentDataPath({});
        Files::SetResourcePath({});
        Preferences::Reload();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TempFolders(const TempFolders&) = delete;
    TempFolders& operator=(const TempFolders&) = delete;

    std::filesystem::path Data() const { return root_ / "data"; }
    bool HasSaveFile(std::string_view name) const { return Files::Exists(Data() / name); }

private:
    std::filesystem::path root_;
};

/// The story of the tests, as authored:
///   act 1: tutorial 0 -> 1 -> 2, then 3 -> 4 -> 10; starting 4 blocks 5 for the run
///   act 2: 10 -> 11 -> 12 -> 20;  act 3: 20, the last level (no next levels)
/// Level 0 is available as authored. Upgrades 0 and 200 are owned, 3 can be bought,
/// 7 (health +2, complexity +1, storage 100) is neither.
class StoryContent {
public:
    LevelsListSO levels;
    DialogsListSO dialogs;
    AbilitiesListSO abilities;

    StoryContent() {
        const std::initializer_list<std::pair<int, int>> idsAndActs = {
            {0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {10, 2}, {11, 2}, {12, 2}, {20, 3}};
        for (auto [id, act] : idsAndActs) {
            auto level = std::make_unique<LevelSO>();
            level->id = id;
            level->actId = act;
            level->title = "Level " + std::to_string(id);
            levels.allGameLevels.push_back(level.get());
            levelStore_.push_back(std::move(level));
        }
        Link(0, {1});
        Link(1, {2});
        Link(2, {3});
        Link(3, {4});
        Link(4, {10});
        Link(5, {10});
        Link(10, {11});
        Link(11, {12});
        Link(12, {20});
        Level(4).levelToBlockForThisRun = {&Level(5)};
        Level(0).isAvailable = true;

        for (int id : {1, 2}) {
            auto dialog = std::make_unique<DialogSO>();
            dialog->id = id;
            dialogs.allDialogs.push_back(dialog.get());
            dialogStore_.push_back(std::move(dialog));
        }

        AddAbility(0, [](AbilitySO& a) { a.isPurchased = true; });
        AddAbility(3, [](AbilitySO& a) {
            a.isAvailableForPurchase = true;
            a.powerBonus = 1;
            a.currencyCost = 10;
        });
        AddAbility(7, [](AbilitySO& a) {
            a.healthBonus = 2;
            a.complexityBonus = 1;
            a.currencyStorageBonus = 100;
        });
        AddAbility(200, [](AbilitySO& a) { a.isPurchased = true; });
    }

    LevelSO& Level(int id) {
        for (LevelSO* l : levels.allGameLevels)
            if (l->id == id) return *l;
        ADD_FAILURE() << "no level " << id;
        return *levels.allGameLevels.front();
    }
    DialogSO& Dialog(int id) {
        for (DialogSO* d : dialogs.allDialogs)
            if (d->id == id) return *d;
        ADD_FAILURE() << "no dialog " << id;
        return *dialogs.allDialogs.front();
    }
    AbilitySO& Ability(int id) {
        for (AbilitySO* a : abilities.allAbilities)
            if (a->id == id) return *a;
        ADD_FAILURE() << "no ability " << id;
        return *abilities.allAbilities.front();
    }

    /// The saved levels list as the records stand now, with `edit` applied to each entry.
    LevelsListDTO LevelsFile(const std::function<void(LevelDTO&)>& edit = {}) const {
        LevelsListDTO list;
        for (const LevelSO* l : levels.allGameLevels) {
            LevelDTO entry = LevelDTO::CreateFromSO(*l);
            if (edit) edit(entry);
            list.allGameLevels.push_back(entry);
        }
        return list;
    }
    DialogsListDTO DialogsFile() const {
        DialogsListDTO list;
        for (const DialogSO* d : dialogs.allDialogs) list.allDialogs.push_back(DialogDTO::CreateFromSO(*d));
        return list;
    }
    AbilitiesListDTO AbilitiesFile() const {
        AbilitiesListDTO list;
        for (const AbilitySO* a : abilities.allAbilities)
            list.allAbilities.push_back(AbilityDTO::CreateFromSO(*a));
        return list;
    }

    /// Writes the four read-only defaults (the authored state, player with nothing) into
    /// the resource folder, through the content tooling's writers.
    void WriteDefaults(int defaultGameMode = 0) const {
        ASSERT_TRUE(PersistanceHelper::SaveLevelsToResources(LevelsFile()));
        ASSERT_TRUE(PersistanceHelper::SaveDialogsToResources(DialogsFile()));
        ASSERT_TRUE(PersistanceHelper::SaveAbilitiesToResources(AbilitiesFile()));
        PlayerInfoDTO player;
        player.gameMode = defaultGameMode;
        ASSERT_TRUE(PersistanceHelper::SavePlayerInfoToResources(player));
    }

    /// The GameManager template of the scenes, over this content.
    Template GameManagerTemplate(int circumspectionShieldValue = 3) {
        return Template{"GameManager", [this, circumspectionShieldValue](Object& o) {
                            GameManager& gm = o.AddComponent<GameManager>();
                            gm.SetContent({.levels = &levels,
                                           .dialogs = &dialogs,
                                           .abilities = &abilities,
                                           .defaultCurrentLevel = &Level(0),
                                           .ids = Ids()});
                            gm.SetTuning({.shieldCharges = circumspectionShieldValue});
                        }};
    }

    /// The ids the rules name in this story, as roles.json gives them for the game's own.
    static StoryIds Ids() {
        StoryIds ids;
        ids.tutorialLevels = {0, 1, 2};
        ids.actFirstLevels = {3, 10, 20};
        ids.harmlessResourcesLevel = 2;
        ids.startingAbilities = {0, 200};
        ids.startingPurchasableAbilities = {3};
        return ids;
    }

private:
    void Link(int from, std::initializer_list<int> to) {
        for (int id : to) Level(from).nextLevels.push_back(&Level(id));
    }
    void AddAbility(int id, const std::function<void(AbilitySO&)>& set) {
        auto a = std::make_unique<AbilitySO>();
        a->id = id;
        set(*a);
        abilities.allAbilities.push_back(a.get());
        abilityStore_.push_back(std::move(a));
    }

    std::vector<std::unique_ptr<LevelSO>> levelStore_;
    std::vector<std::unique_ptr<DialogSO>> dialogStore_;
    std::vector<std::unique_ptr<AbilitySO>> abilityStore_;
};

/// Records the events it listens to, in the order they were raised; `onEvent` runs
/// inside the handler (to look at the state a listener sees).
class EventJournal : public Component {
public:
    std::vector<std::string> raised;
    std::function<void(std::string_view)> onEvent;

    void Listen(std::initializer_list<std::string_view> names) {
        for (std::string_view name : names) {
            EventManager::StartListening(name, Ref<Component>(this), [this, n = std::string(name)] {
                raised.push_back(n);
                if (onEvent) onEvent(n);
            });
        }
    }
};

/// Reads a player file back through the save-file reader's own record.
inline PlayerInfoDTO ReadPlayerFile(const TempFolders& folders) {
    auto text = Files::ReadText(folders.Data() / PersistanceHelper::playerDataFileName);
    EXPECT_TRUE(text.has_value());
    auto record = text ? PlayerInfoDTO::CreateFromJSON(*text) : std::nullopt;
    EXPECT_TRUE(record.has_value());
    return record.value_or(PlayerInfoDTO{});
}

inline LevelsListDTO ReadLevelsFile(const TempFolders& folders) {
    auto text = Files::ReadText(folders.Data() / PersistanceHelper::levelsDataFileName);
    EXPECT_TRUE(text.has_value());
    auto record = text ? LevelsListDTO::CreateFromJSON(*text) : std::nullopt;
    EXPECT_TRUE(record.has_value());
    return record.value_or(LevelsListDTO{});
}

/// Every analytics report written so far in this test's data folder, in order.
inline std::vector<Json> ReadAnalytics(const TempFolders& folders) {
    std::vector<Json> reports;
    auto text = Files::ReadText(folders.Data() / "analytics.jsonl");
    if (!text) return reports;
    size_t start = 0;
    while (start < text->size()) {
        size_t end = text->find('\n', start);
        if (end == std::string::npos) end = text->size();
        if (auto line = ParseJson(std::string_view(*text).substr(start, end - start)))
            reports.push_back(*line);
        start = end + 1;
    }
    return reports;
}

/// The last report named `event`, or null.
inline Json LastReport(const TempFolders& folders, std::string_view event) {
    Json found;
    for (const Json& r : ReadAnalytics(folders))
        if (r.value("event", "") == event) found = r;
    return found;
}

inline const LevelDTO* EntryOf(const LevelsListDTO& list, int id) {
    for (const LevelDTO& e : list.allGameLevels)
        if (e.id == id) return &e;
    return nullptr;
}

}  // namespace hb::test
