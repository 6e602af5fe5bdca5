/*
 * Runs the network of the day from its screen, through the level and back. DailyRun::Play swaps in
 * the day's seed and a record sink, then loads the level. When the level ends, the sink posts the
 * record and writes the progress and verdict into DailyRun::Current(), which outlives the scenes.
 * DailyScreen polls that state each frame instead of being called, so it need not exist when the
 * verdict arrives. EndRun puts the replaced settings back, both when the screen starts and when
 * the player leaves it.
 */
#include "scenes/DailyScene.h"

#include <string>
#include <utility>
#include <vector>

#include "core/GameManager.h"
#include "core/SceneNames.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRaycast.h"
#include "persistence/ContentDatabase.h"
#include "persistence/LevelSO.h"
#include "play/LevelRun.h"
#include "replay/RunRecord.h"
#include "scenes/ManagerTemplates.h"
#include "shell/ButtonBehaviour.h"
#include "shell/CanvasFit.h"
#include "shell/InterfaceTexts.h"
#include "shell/KeyShortcuts.h"
#include "shell/ShellUi.h"
#include "shell/SoundManager.h"
#include "shell/TextKeys.h"

namespace hb {

namespace {

using namespace shellui;

constexpr int kPlacesShown = 10;
constexpr int kWinnersShown = 3;

/// The settings the network of the day replaces while it is played, kept to be put back.
struct SavedRunSettings {
    // True from the first Play until EndRun; while it is set, the two fields below hold the
    // settings from before the daily run and must not be overwritten.
    bool saved = false;
    std::optional<uint64_t> pinnedSeed;
    std::function<void(const RunRecord&)> sink;
};
// A function-local static, because Play fills it in one scene and EndRun empties it in another.
SavedRunSettings& Saved() {
    static SavedRunSettings saved;
    return saved;
}

/// Back from the network of the day: the story's own level and the run settings as they were.
void EndRun() {
    // The game is told on each call, but the settings are touched only if Play saved them, so a
    // second call in a row cannot overwrite them with empty values.
    if (GameManager* game = GameManager::instance.Get()) game->EndDailyRun();
    SavedRunSettings& saved = Saved();
    if (!saved.saved) return;
    LevelRunSettings& run = LevelRun::Settings();
    run.pinnedSeed = saved.pinnedSeed;
    run.sink = std::move(saved.sink);
    // Clears the flag too, so that the next Play saves the settings afresh.
    saved = {};
}

std::string PlaceLine(const DailyPlaceView& p) {
    std::string line = InterfaceTexts::Say(texts::kDailyPlace);
    line = InterfaceTexts::Fill(line, "{place}", std::to_string(p.place));
    line = InterfaceTexts::Fill(line, "{nickname}", p.nickname);
    line = InterfaceTexts::Fill(line, "{taps}", std::to_string(p.taps));
    return InterfaceTexts::Fill(line, "{health}", std::to_string(p.health));
}

// At most `most` lines, with a line break before each but the first: five places and a limit of 3
// give three lines and two breaks. An empty list gives the words for nobody instead of a blank.
std::string Lines(const std::vector<DailyPlaceView>& places, size_t most) {
    if (places.empty()) return InterfaceTexts::Say(texts::kDailyNobody);
    std::string out;
    for (size_t i = 0; i < places.size() && i < most; ++i) out += (i ? "\n" : "") + PlaceLine(places[i]);
    return out;
}

// Translates the server's refusal word for the player. Words without a text of their own,
// "bad_reply" among them, get the general one; the server's own reason goes to the log, not the
// screen.
std::string RefusalWords(const std::string& refusal) {
    if (refusal == "does_not_replay") return InterfaceTexts::Say(texts::kDailyRefusedReplay);
    if (refusal == "other_network") return InterfaceTexts::Say(texts::kDailyRefusedNetwork);
    if (refusal == "unauthorized") return InterfaceTexts::Say(texts::kDailyRefusedToken);
    if (refusal == "developer_key") return InterfaceTexts::Say(texts::kDailyRefusedDevKey);
    return InterfaceTexts::Say(texts::kDailyRefusedOther);
}

std::string VerdictWords(const DailyVerdictView& v, Color& color) {
    using Kind = DailyVerdictView::Kind;
    // Set before the switch so that `color` has a value on each way out.
    color = kInk;
    switch (v.kind) {
        case Kind::Ranked: {
            color = kGreen;
            std::string t = InterfaceTexts::Say(texts::kDailyRanked);
            // A ranked verdict that came without a place shows 0.
            t = InterfaceTexts::Fill(t, "{place}", std::to_string(v.place.value_or(0)));
            t = InterfaceTexts::Fill(t, "{taps}", std::to_string(v.taps));
            return InterfaceTexts::Fill(t, "{health}", std::to_string(v.health));
        }
        case Kind::Practice:
            color = kYellow;
            // A practice run that reached the core gets its own words; the result compared is the
            // server's, from playing the run again.
            return InterfaceTexts::Say(v.result == run_end::kCoreHacked.result ? texts::kDailyPracticeWin
                                                                               : texts::kDailyPractice);
        case Kind::Refused:
            color = kRed;
            return InterfaceTexts::Fill(InterfaceTexts::Say(texts::kDailyRefused), "{reason}",
                                        RefusalWords(v.refusal));
        case Kind::Unreachable:
            color = kRed;
            return InterfaceTexts::Say(texts::kDailyNotPosted);
        case Kind::NoPlayer:
            color = kYellow;
            return InterfaceTexts::Say(texts::kDailyNoPlayer);
    }
    // Reached only by a value outside the enumeration; the switch has no default, so a compiler
    // can warn when a new kind is left out.
    return {};
}

/// The screen: asks for the board, shows it, and the verdict on the last run.
class DailyScreen : public Component {
public:
    // The four texts are set by BuildDailyScene once the component exists. They are references to
    // other objects' components, so each use tests them first.
    Ref<Text> network;
    Ref<Text> status;
    Ref<Text> today;
    Ref<Text> yesterday;

    // EndRun comes first because this screen is also where a finished daily run returns. ShowBoard
    // then draws the board kept from last time, if there is one, while Fetch asks for a new one.
    void Start() override {
        EndRun();
        ShowBoard();
        Fetch();
    }

    void Update() override {
        const DailyRun::State& s = DailyRun::Current();
        // Compares the shared state with what the status line last showed, so the text is rebuilt
        // on a change and not on every frame.
        if (s.posting != shownPosting_ || s.verdict.has_value() != shownVerdict_) {
            // Must be worked out before ShowStatus, which overwrites shownPosting_. It is true
            // only if this screen saw the post under way; a verdict that came before the screen
            // opened needs no second request, as Start has just made one.
            const bool arrived = shownPosting_ && !s.posting;
            ShowStatus();
            if (arrived) Fetch();  // the run may be on the board now
        }
    }

    void Play() {
        DailyRun::State& s = DailyRun::Current();
        // Without a board there is no seed or level to play, so the press asks for the board
        // again.
        if (!s.board) {
            Say(texts::kDailyWaitForBoard, kRed, true);
            Fetch();
            return;
        }
        // On success the level scene is already asked for; on failure nothing was changed and the
        // screen stays as it is.
        if (!DailyRun::Play(GetWorld(), *s.board)) Say(texts::kDailyOtherContent, kRed, true);
    }

private:
    void Fetch() {
        if (!status) return;
        // The loading words appear only when there is nothing better to show; a refresh behind a
        // board, a post or a verdict is silent.
        if (!DailyRun::Current().board && !DailyRun::Current().verdict && !DailyRun::Current().posting)
            Say(texts::kDailyLoading, kLabel, false);
        // Passing this screen as owner is what allows the callback to capture `this`: the answer
        // is dropped if the screen is gone by then.
        DailyClient::FetchBoard(GetWorld(), Ref<Component>(this),
                                [this](std::optional<DailyBoardView> board, DailyProblem problem) {
                                    if (board) {
                                        Log::Info("The network of the day: " + board->date + ", level " +
                                                  std::to_string(board->level) + ", " +
                                                  std::to_string(board->runs.size()) + " ranked");
                                        // Moved only after the log line above has read it.
                                        // ShowStatus then clears the loading words, unless a post
                                        // or a verdict claims the line.
                                        DailyRun::Current().board = std::move(board);
                                        ShowBoard();
                                        ShowStatus();
                                        return;
                                    }
                                    // A failed request drops the old board as well, so Play cannot
                                    // start from one the server no longer confirms.
                                    DailyRun::Current().board.reset();
                                    ShowBoard();
                                    Say(problem == DailyProblem::NoDaily    ? texts::kDailyNoDaily
                                        : problem == DailyProblem::BadReply ? texts::kDailyBadReply
                                                                            : texts::kDailyUnreachable,
                                        kRed, true);
                                });
    }

    void Say(std::string_view key, Color color, bool mistake) {
        if (Text* t = status.Get()) {
            t->text = InterfaceTexts::Say(key);
            t->color = color;
        }
        // The sound does not depend on the text: it plays even if the status line is gone.
        if (mistake)
            if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayMistake();
    }

    void ShowStatus() {
        const DailyRun::State& s = DailyRun::Current();
        // Both flags are noted before the text is looked up; otherwise a missing text would make
        // Update see a change on every frame.
        shownPosting_ = s.posting;
        shownVerdict_ = s.verdict.has_value();
        Text* t = status.Get();
        if (t == nullptr) return;
        // A running post comes before a verdict, and a verdict before the blank line of a loaded
        // board. With none of the three the text is left alone, which keeps a loading or error
        // message in place.
        if (s.posting) {
            t->text = InterfaceTexts::Say(texts::kDailyPosting);
            t->color = kLabel;
        } else if (s.verdict) {
            Color color = kInk;
            t->text = VerdictWords(*s.verdict, color);
            t->color = color;
        } else if (s.board) {
            t->text.clear();
        }
    }

    // Redraws all three texts from the shared state; without a board they become blank, so nothing
    // of a dropped board remains.
    void ShowBoard() {
        const std::optional<DailyBoardView>& board = DailyRun::Current().board;
        if (Text* t = network.Get()) {
            t->text.clear();
            if (board) {
                const ContentDatabase* db = ContentDatabase::Get();
                // A level this game's content lacks leaves the title empty but still shows the
                // date and number; Play is what turns such a board down.
                const LevelSO* level = db ? db->FindLevel(board->level) : nullptr;
                std::string line = InterfaceTexts::Say(texts::kDailyNetwork);
                line = InterfaceTexts::Fill(line, "{date}", board->date);
                line = InterfaceTexts::Fill(line, "{level}", std::to_string(board->level));
                t->text = InterfaceTexts::Fill(
                    line, "{title}", level ? InterfaceTexts::Pick(level->title, level->titleRU) : "");
            }
        }
        if (Text* t = today.Get()) t->text = board ? Lines(board->runs, kPlacesShown) : "";
        if (Text* t = yesterday.Get()) t->text = board ? Lines(board->yesterdayWinners, kWinnersShown) : "";
    }

    // What the status line last showed. Both start false, so the first Update draws a post already
    // running or a verdict already waiting.
    bool shownPosting_ = false;
    bool shownVerdict_ = false;
};

}  // namespace

DailyRun::State& DailyRun::Current() {
    // Lives as long as the program, so a verdict can be written here whatever scene is up.
    static State state;
    return state;
}

bool DailyRun::Play(World& world, const DailyBoardView& board) {
    GameManager* game = GameManager::instance.Get();
    ContentDatabase* db = ContentDatabase::Get();
    LevelSO* level = db ? db->FindLevel(board.level) : nullptr;
    // The content digest must match the server's, since the same seed on other content could grow
    // another level and the record would not replay. This test comes before any setting is
    // touched.
    if (game == nullptr || level == nullptr || board.content != LevelRun::ContentDigest()) {
        Log::Error("The network of the day cannot be played here: the server's content is " + board.content +
                   ", this game's " + LevelRun::ContentDigest());
        return false;
    }
    // The day's seed grows the level, and its record goes to the server when it ends.
    LevelRunSettings& run = LevelRun::Settings();
    SavedRunSettings& saved = Saved();
    // Saved once per daily run. If Play ran twice without EndRun, a second save would take the
    // day's own seed and sink for the settings to restore.
    if (!saved.saved) saved = {true, run.pinnedSeed, run.sink};
    run.pinnedSeed = board.seed;
    World* w = &world;
    // `keep` is a copy, because EndRun later moves the saved sink away while this one may still be
    // in use.
    run.sink = [w, keep = saved.sink](const RunRecord& record) {
        // The earlier sink gets each record, unfinished ones included, before the test below
        // decides about posting.
        if (keep) keep(record);
        if (record.outcome.result == "unfinished") return;  // torn down, not played out
        State& s = Current();
        // Set before PostRun, which calls back at once when there is no player. In the other order
        // the callback's false would be overwritten and the screen would show a post that never
        // ends.
        s.posting = true;
        s.verdict.reset();
        DailyClient::PostRun(*w, record, [](DailyVerdictView v) {
            // Indexed by the enumerator's value, Ranked 0 to NoPlayer 4, so the order must follow
            // DailyVerdictView::Kind and a new kind needs an entry here.
            static constexpr const char* kKinds[] = {"ranked", "practice", "refused",
                                                     "not posted (no answer)", "not posted (no hacker)"};
            Log::Info(std::string("The network of the day's verdict: ") + kKinds[static_cast<int>(v.kind)] +
                      (v.refusal.empty() ? "" : " (" + v.refusal + ")"));
            Current().posting = false;
            // Moved last, since the log line above still reads the verdict.
            Current().verdict = std::move(v);
        });
    };
    // Drops the verdict on the previous run, so it cannot be taken for this one's when the screen
    // comes back.
    Current().verdict.reset();
    game->StartDailyLevel(level);
    world.Scenes().LoadScene(scenes::kLevel);
    return true;
}

void BuildDailyScene(World& world) {
    ui::InstallUiRaycaster(world);
    Backdrop(world);
    Object& screen = MakeCanvas(world, "Daily", kScreenOrder).GetObject();
    screen.AddComponent<CanvasFit>();
    auto& logic = screen.AddComponent<DailyScreen>();

    Label(Ui(world, &screen, "Title", {0.5f, 0.0f}, {0.0f, 110.0f}, {1400.0f, 110.0f}), texts::kDailyTitle,
          84.0f, kCyan, TextAlignment::MiddleCenter);
    Object& network = Ui(world, &screen, "Network", {0.5f, 0.0f}, {0.0f, 200.0f}, {1600.0f, 60.0f});
    // Starts empty; ShowBoard fills it through the reference kept in the screen component.
    logic.network = Ref<Text>(&Words(network, "", 36.0f, kInk, TextAlignment::MiddleCenter));
    Label(Ui(world, &screen, "Help", {0.5f, 0.0f}, {0.0f, 285.0f}, {1560.0f, 110.0f}), texts::kDailyHelp,
          26.0f, kLabel, TextAlignment::MiddleCenter, true);
    Object& status = Ui(world, &screen, "Status", {0.5f, 0.0f}, {0.0f, 385.0f}, {1600.0f, 80.0f});
    logic.status = Ref<Text>(&Words(status, "", 32.0f, kLabel, TextAlignment::MiddleCenter, true));

    Label(Ui(world, &screen, "TodayTitle", {0.5f, 0.0f}, {-400.0f, 470.0f}, {760.0f, 50.0f}),
          texts::kDailyToday, 34.0f, kCyan, TextAlignment::MiddleLeft);
    Object& today = Ui(world, &screen, "Today", {0.5f, 0.0f}, {-400.0f, 700.0f}, {760.0f, 400.0f});
    logic.today = Ref<Text>(&Words(today, "", 28.0f, kInk, TextAlignment::UpperLeft));
    Label(Ui(world, &screen, "YesterdayTitle", {0.5f, 0.0f}, {420.0f, 470.0f}, {720.0f, 50.0f}),
          texts::kDailyYesterday, 34.0f, kCyan, TextAlignment::MiddleLeft);
    Object& yesterday = Ui(world, &screen, "Yesterday", {0.5f, 0.0f}, {420.0f, 580.0f}, {720.0f, 160.0f});
    logic.yesterday = Ref<Text>(&Words(yesterday, "", 28.0f, kInk, TextAlignment::UpperLeft));

    // The two buttons are 460 apart and 420 wide, which leaves 40 between them.
    auto& play = MenuButton<CallbackButton>(world, screen, "PlayButton", {0.5f, 0.0f}, {-230.0f, 970.0f},
                                            {420.0f, 100.0f}, texts::kDailyPlay, 44.0f);
    // The button holds a reference and not a bare pointer, so a press after the screen is gone
    // does nothing.
    Ref<DailyScreen> logicRef(&logic);
    play.action = [logicRef] {
        if (DailyScreen* s = logicRef.Get()) s->Play();
    };
    auto& back = MenuButton<CallbackButton>(world, screen, "BackButton", {0.5f, 0.0f}, {230.0f, 970.0f},
                                            {420.0f, 100.0f}, texts::kMenuBack, 44.0f);
    back.action = [] {
        // Before the scene change, so the main menu starts with the ordinary settings.
        EndRun();
        LoadScene(scenes::kMainMenu);
    };

    auto& keys = screen.AddComponent<KeyShortcuts>();
    // Keys are bound to the buttons themselves, so a key and a click lead to the same action. Both
    // objects must carry a Button, as the result is dereferenced untested.
    keys.Bind(Key::Return, *play.GetObject().GetComponent<Button>());
    keys.Bind(Key::Escape, *back.GetObject().GetComponent<Button>());
}

void RegisterDailyScene(World& world, const ManagerTemplates& templates) {
    // The templates are captured by value, because the builder runs whenever the scene is loaded,
    // long after this call has returned.
    world.Scenes().RegisterScene(std::string(scenes::kDaily), [templates](World& w) {
        CreateLoader(w, templates);
        BuildDailyScene(w);
    });
}

}  // namespace hb
