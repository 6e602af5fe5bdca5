/*
 * Lists the kept runs in a dialog and starts the chosen one in a second copy of the program. Build
 * makes the opening button, the hidden dialog and one row for each run that ReadKeptRuns could
 * read, with Describe supplying the caption. A tap first checks that the record still fits the
 * installed content and only then starts the program with the run's file. A refusal ends in the
 * shared status line and the mistake sound. The folder is read once, when the screen is built, so
 * later runs appear only after it is built again.
 */
#include "scenes/RecentRuns.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "engine/Object.h"
#include "engine/World.h"
#include "engine/base/Files.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "persistence/ContentDatabase.h"
#include "persistence/LevelSO.h"
#include "play/LevelRun.h"
#include "replay/RunRecord.h"
#include "replay/RunVerifier.h"
#include "scenes/RunReplay.h"
#include "shell/ButtonBehaviour.h"
#include "shell/InterfaceTexts.h"
#include "shell/Palette.h"
#include "shell/ShellUi.h"
#include "shell/SoundManager.h"
#include "shell/TextKeys.h"

namespace hb {

namespace {

using namespace palette;
using namespace shellui;

// Counts the runs that could be read, not the files: if two of ten files are unreadable, the other
// eight are still listed.
constexpr size_t kRunsListed = 8;

// The record serves the caption and the check before starting; the file's path is what the new
// program is given.
struct KeptRun {
    std::filesystem::path file;
    RunRecord record;
};

/// The kept runs that read as records, newest first.
std::vector<KeptRun> ReadKeptRuns() {
    // With an error code, a folder that is missing or cannot be opened gives an empty iteration
    // instead of an exception, and the list is simply empty.
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(LevelRun::RecentRunsFolder(), ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    // Sorting through reverse iterators puts the greatest path first. That is newest first only as
    // long as the file names sort by time.
    std::sort(files.rbegin(), files.rend());
    std::vector<KeptRun> runs;
    for (const auto& file : files) {
        // Checked before the file is opened, so older files are not read once the list is full.
        if (runs.size() == kRunsListed) break;
        std::string error;
        const std::optional<std::string> text = Files::ReadText(file);
        if (!text) continue;
        if (std::optional<RunRecord> record = RunRecordFromText(*text, file.filename().string(), error))
            runs.push_back({file, std::move(*record)});
    }
    return runs;
}

/// "2027-01-03 08:52 · Handshake · won, the core hacked"
std::string Describe(const RunRecord& r) {
    // Keeps the date, hours and minutes: "2027-01-03T08:52:10" becomes "2027-01-03T08:52", and the
    // T then turns into a space. A shorter text is kept whole.
    std::string when = r.recordedAt.substr(0, 16);
    std::replace(when.begin(), when.end(), 'T', ' ');
    // The level's number is the fallback when there is no database or it no longer has that level.
    std::string level = std::to_string(r.level);
    if (const ContentDatabase* db = ContentDatabase::Get())
        if (const LevelSO* l = db->FindLevel(r.level)) level = InterfaceTexts::Pick(l->title, l->titleRU);
    return when + " · " + level + " · " + RunReplay::ResultWords(r.outcome);
}

}  // namespace

Button* RecentRuns::Build(World& world, Object& screen, Vec2 position, Vec2 size) {
    // Leaves before anything is created, so the caller must be ready for null.
    if (!Platform::CanStartPrograms()) return nullptr;
    Button& open = MakeButton(world, screen, "RecentRunsButton", {0.5f, 0.0f}, position, size,
                              texts::kSettingsRecentRuns, 36.0f);
    ButtonBehaviour::AddClickSound(open);

    DialogParts dialog = Dialog(world, "RecentRunsDialog", {1500.0f, 900.0f}, texts::kSettingsRecentRuns, {});
    Object* root = dialog.root;
    open.AddListener(Ref<Component>(&open), [ref = Ref<Object>(root)] {
        if (Object* d = ref.Get()) d->SetActive(true);
    });
    Object& status = ui::Ui(world, dialog.panel, "Status", {0.5f, 1.0f}, {0.0f, -170.0f}, {1400.0f, 50.0f});
    Text& statusText = ui::Words(status, "", 28.0f, kRed, TextAlignment::MiddleCenter, true);

    const std::vector<KeptRun> runs = ReadKeptRuns();
    if (runs.empty())
        Label(ui::Ui(world, dialog.panel, "NoRuns", {0.5f, 0.0f}, {0.0f, 300.0f}, {1300.0f, 160.0f}),
              texts::kReplayNoRuns, 34.0f, kLabel, TextAlignment::MiddleCenter, true);
    // Rows are 66 tall and 78 apart, so the eighth one is centred at 696.
    float y = 150.0f;
    for (const KeptRun& run : runs) {
        Object& o = ui::Ui(world, dialog.panel, "Run", {0.5f, 0.0f}, {0.0f, y}, {1340.0f, 66.0f});
        ui::Picture(o, "button", kWhite, {.catchesPointer = true});
        Button& b = o.AddComponent<Button>();
        ui::Words(ui::Ui(world, &o, "Caption", {0.5f, 0.5f}, {}, {1290.0f, 66.0f}), Describe(run.record),
                  28.0f, kInk, TextAlignment::MiddleCenter);
        ButtonBehaviour::AddClickSound(b);
        // The listener outlives the local list of runs, so it holds a record of its own.
        auto record = std::make_shared<RunRecord>(run.record);
        b.AddListener(Ref<Component>(&b), [record, file = run.file, line = Ref<Text>(&statusText)] {
            std::string error;
            const ContentDatabase* db = ContentDatabase::Get();
            // A trial build: only its success matters here, because the new program reads the run
            // from the file. Without a database the check stops at once and nothing is started.
            const bool playable = db && BuildRunLevel(*record, *db, LevelRun::ContentDigest(), error);
            const bool started =
                playable && Platform::StartThisProgram({"--replay", file.string(), "--offline", "--lang",
                                                        InterfaceTexts::Russian() ? "RU" : "EN"});
            // A successful start also clears the refusal left by an earlier tap.
            if (Text* t = line.Get()) t->text = started ? "" : InterfaceTexts::Say(texts::kReplayRefused);
            if (!started)
                if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayMistake();
        });
        y += 78.0f;
    }
    Button& close = DialogButton(world, *dialog.panel, "CloseButton", {0.0f, -80.0f}, texts::kMenuClose);
    close.AddListener(Ref<Component>(&close), [ref = Ref<Object>(root)] {
        if (Object* d = ref.Get()) d->SetActive(false);
    });
    return &close;
}

}  // namespace hb
