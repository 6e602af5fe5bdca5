/*
 * Plays a recorded run again in the real level and tells whether it ended the same way. Begin
 * stores the record and opens the story map, where RunReplayStarter sets up the game as recorded,
 * pins the seed and loads the level. AddPlayer then moves the record into a RunReplayPlayer and
 * builds its panel. The player feeds the recorded inputs to the level as its clock reaches their
 * steps, and finally compares the outcome with the recorded one. The stored record is the only
 * link between the stages, so they must run in this order.
 */
#include "scenes/RunReplay.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "core/GameManager.h"
#include "core/LevelEndCause.h"
#include "core/PreferenceKeys.h"
#include "core/SceneNames.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/base/Log.h"
#include "engine/base/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "persistence/AbilitiesListSO.h"
#include "persistence/AbilitySO.h"
#include "persistence/ContentDatabase.h"
#include "persistence/DialogSO.h"
#include "persistence/LevelSO.h"
#include "persistence/PlayerInfoDTO.h"
#include "play/ConnectionController.h"
#include "play/LevelBot.h"
#include "play/LevelRun.h"
#include "play/RunRecorder.h"
#include "scenes/LevelScene.h"
#include "shell/InterfaceTexts.h"
#include "shell/Palette.h"
#include "shell/ShellUi.h"
#include "shell/TextKeys.h"

namespace hb {

namespace {

using namespace palette;

constexpr int kPanelOrder = 900;  // over the level's dialogs and its result

// Holds the record between Begin and AddPlayer and is empty outside that span. It outlives the
// scene change, which scene objects need not do.
std::optional<RunRecord>& Current() {
    static std::optional<RunRecord> record;
    return record;
}

/// The tutorials as seen, so no first-encounter dialog covers the board.
void MarkTutorialsSeen(GameManager& game) {
    Preferences::SetInt(prefs::kLevelHelpPanelAppeared, 1);
    for (const prefs::NodeShownKey& k : prefs::kNodeShownKeys) Preferences::SetInt(k.key, 1);
    const ContentDatabase* db = ContentDatabase::Get();
    // The preferences above need no content; only the dialogs do.
    if (db == nullptr) return;
    const ContentRoles& r = db->Roles();
    for (DialogSO* d :
         {r.securityDialog, r.vulnareabilityDialog, r.coreDialog, r.resourceDialog, r.emptyDialog,
          r.firstSystemAlertDialog, r.spiderDialog, r.vampireDialog, r.circumspectionShieldDialogSO,
          r.instaHackDialogSO, r.nullifierDialogSO, r.runtimeRepairDialogSO})
        if (d && !d->wasShowed) game.MarkDialogAsShown(d);
}

/// On the story map (for its Loader): the game set up as the record says, then the level.
class RunReplayStarter : public Component {
public:
    // The counter is raised before it is compared, so four updates return early and the fifth does
    // the work. After that done_ ends each call before the counter is touched.
    void Update() override {
        // A few frames on the map first, so the window's size is settled when the level's view is set.
        if (done_ || ++frames_ < kFramesOnTheMap) return;
        // Set before the checks, so a level that cannot be started is reported once and not again
        // each frame.
        done_ = true;
        const RunRecord* record = RunReplay::Active();
        GameManager* game = GameManager::instance.Get();
        ContentDatabase* db = ContentDatabase::Get();
        LevelSO* level = db && record ? db->FindLevel(record->level) : nullptr;
        if (game == nullptr || level == nullptr) {
            Log::Error("replay: the game cannot start the recorded level");
            return;
        }
        MarkTutorialsSeen(*game);
        // Writes the flag of each ability, not just the recorded ones. An ability owned now but
        // absent from the record is switched off, since the virus has to be built from the
        // recorded upgrades.
        for (AbilitySO* a : db->Abilities().allAbilities)
            a->isPurchased = std::any_of(record->owned.begin(), record->owned.end(),
                                         [a](const OwnedAbility& o) { return o.id == a->id; });
        // The bonuses and the mode go in before StartStoryLevel, and the virus is compared with
        // the record only after it.
        PlayerInfoDTO player;
        player.independentHealthBonus = record->virus.bonusHealth;
        player.independentPowerBonus = record->virus.bonusPower;
        player.independentComplexityBonus = record->virus.bonusComplexity;
        const GameMode mode = record->easy ? GameMode::StoryEasy : GameMode::Story;
        player.gameMode = static_cast<int>(mode);
        game->SetPlayerInfo(player);
        game->SetGameModeForRun(mode);
        game->StartStoryLevel(level);
        // A mismatch, say a recorded maximum health of 12 against 10 here, is only logged. The
        // replay goes on, and its ending may then differ from the recorded one.
        const VirusState& v = game->Virus();
        if (v.MaxHealth() != record->virus.maxHealth || v.BasePower() != record->virus.power ||
            v.Complexity() != record->virus.complexity)
            Log::Error("replay: this game builds another virus from the record's upgrades");
        // Has to be set before the level scene is loaded, so that the level is generated from the
        // recorded seed; AddPlayer clears it again.
        LevelRun::Settings().pinnedSeed = record->seed;
        LoadScene(scenes::kLevel);
    }

private:
    static constexpr int kFramesOnTheMap = 5;
    bool done_ = false;
    int frames_ = 0;
};

}  // namespace

// The words are chosen by an exact match on the recorded phrase. An empty or unfamiliar one counts
// as an unfinished run, so a change of these phrases where they are written must be repeated here.
std::string RunReplay::ResultWords(const RunOutcome& o) {
    if (o.how == "core hacked") return InterfaceTexts::Say(texts::kReplayWon);
    if (o.how == "virus destroyed") return InterfaceTexts::Say(texts::kReplayLostDamage);
    if (o.how == "alert countdown") return InterfaceTexts::Say(texts::kReplayLostCountdown);
    if (o.how == "player left") return InterfaceTexts::Say(texts::kReplayLeft);
    if (o.how == "player restarted") return InterfaceTexts::Say(texts::kReplayRestarted);
    return InterfaceTexts::Say(texts::kReplayUnfinished);
}

namespace {

/// The replay panel and the inputs it performs.
class RunReplayPlayer : public Component {
public:
    Ref<Text> status;
    Ref<Text> ending;
    // Empty until AddPlayer fills it; until then Update and Next do nothing.
    std::optional<RunRecord> replayed;  ///< the run this level plays again

    // One frame goes keys, start-up wait, single step, clock, display. The order matters: Next
    // pauses the replay, so the clock part is skipped in the frame that steps.
    void Update() override {
        const RunRecord* record = replayed ? &*replayed : nullptr;
        if (record == nullptr) return;
        Input& input = GetWorld().GetInput();
        if (input.GetKeyDown(Key::Num1)) SetSpeed(1);
        if (input.GetKeyDown(Key::Num2)) SetSpeed(2);
        if (input.GetKeyDown(Key::Num4)) SetSpeed(4);
        if (input.GetKeyDown(Key::Space)) TogglePause();
        // Read here but used only after the wait, so an N pressed during the first two frames is
        // dropped. The speed and pause keys above work from the start.
        const bool next = input.GetKeyDown(Key::N);
        // The level is generated in the scene's first frame and its nodes start in the second.
        if (framesWaited_ < 2) {
            ++framesWaited_;
            Show(*record);
            return;
        }
        if (next) Next();
        if (!paused_) {
            // The clock counts fixed steps, not seconds. A frame of 0.04 s with a fixed step of
            // 0.02 s moves it by 2 at speed 1 and by 8 at speed 4.
            clock_ += GetWorld().GetTime().deltaTime / GetWorld().GetTime().fixedDeltaTime *
                      static_cast<float>(speed_);
            // A loop, because one frame can pass several inputs: if the clock goes from 100 to
            // 108, inputs at steps 101, 105 and 108 are performed now, in recorded order.
            while (next_ < record->inputs.size() && static_cast<double>(record->inputs[next_].step) <= clock_)
                PerformNext(*record);
        }
        Show(*record);
    }

    // Choosing a speed also resumes a paused replay.
    void SetSpeed(int speed) {
        speed_ = speed;
        paused_ = false;
    }
    void TogglePause() { paused_ = !paused_; }
    // Performs exactly one input and leaves the replay paused. The clock is moved to that input's
    // step, so resuming continues from there: with two inputs at step 120, the second is due at
    // once, as 120 is not past the clock. The panel's button calls this directly, hence its own
    // check of the start-up wait.
    void Next() {
        const RunRecord* record = replayed ? &*replayed : nullptr;
        if (record == nullptr || framesWaited_ < 2) return;
        paused_ = true;
        if (next_ < record->inputs.size()) {
            clock_ = static_cast<double>(record->inputs[next_].step);
            PerformNext(*record);
        }
    }

private:
    void PerformNext(const RunRecord& record) {
        // The index moves on before the input is performed, so an input that fails is logged and
        // not tried again.
        const RunInput in = record.inputs[next_++];
        GameManager* game = GameManager::instance.Get();
        switch (in.kind) {
            case RunInputKind::Tap:
                // Counted even if no node is found, because the total goes into the outcome that
                // is compared at the end.
                ++taps_;
                if (ConnectionController* node = NodeAt(in.node))
                    node->HackOrConnect();
                else
                    Log::Error("replay: no node at " + in.node.ToString());
                break;
            case RunInputKind::Button: {
                // Indexed by the button's enum value, so the order of the names must match the
                // order of the enum.
                const char* names[] = {AbilityButtonNames::shield, AbilityButtonNames::instaHack,
                                       AbilityButtonNames::nullifier, AbilityButtonNames::repair};
                Object* o = GetWorld().Find(names[static_cast<int>(in.button)]);
                Button* button = o ? o->GetComponent<Button>() : nullptr;
                if (button == nullptr || !button->Click())
                    Log::Error("replay: the " + std::string(RunButtonName(in.button)) +
                               " button took no tap");
                break;
            }
            case RunInputKind::CoreKey:
                // Nodes() returns a list of its own, so the loop does not walk the container's
                // children while a hack may change them. Each node is asked again whether the
                // level has ended, since hacking an earlier one can end it.
                for (ConnectionController* node : Nodes())
                    if (node->IsCoreNode() && !node->LevelHasEnded()) node->HackCurrentNode();
                break;
            case RunInputKind::Leave:
                // A level that already has a result keeps it; leaving and restarting only count
                // while it is still open.
                if (game && !game->HasLevelResult()) game->CompleteLevel(false, LevelEndCause::PlayerLeft);
                break;
            case RunInputKind::Restart:
                if (game && !game->HasLevelResult())
                    game->CompleteLevel(false, LevelEndCause::PlayerRestarted);
                break;
        }
    }

    // Gathered anew on each call, because nodes can go away during play. Without the container the
    // list is empty, and nodes already marked for destruction are left out.
    std::vector<ConnectionController*> Nodes() const {
        std::vector<ConnectionController*> nodes;
        if (Object* container = GetWorld().Find(kLevelContainerName))
            for (Object* child : container->GetChildren())
                if (auto* node = child->GetComponent<ConnectionController>();
                    node && !child->IsDestroyRequested())
                    nodes.push_back(node);
        return nodes;
    }

    // Finds the node by turning each one's local position back into a cell. Null means that no
    // live node stands there.
    ConnectionController* NodeAt(Hex cell) const {
        for (ConnectionController* node : Nodes())
            if (Hex::FromWorld(std::as_const(node->GetObject()).GetTransform().localPosition) == cell)
                return node;
        return nullptr;
    }

    // Refreshes the status line and, once the run is over, gives the verdict a single time.
    void Show(const RunRecord& record) {
        const std::string done = std::to_string(next_), total = std::to_string(record.inputs.size());
        if (Text* line = status.Get()) {
            std::string text = InterfaceTexts::Say(paused_ ? texts::kReplayPaused : texts::kReplayPlaying);
            text = InterfaceTexts::Fill(text, "{speed}", std::to_string(speed_));
            text = InterfaceTexts::Fill(text, "{done}", done);
            line->text = InterfaceTexts::Fill(text, "{total}", total);
        }
        const GameManager* game = GameManager::instance.Get();
        // The run is over when the inputs are used up or when the level has its result, whichever
        // comes first. A level that ends early is therefore judged with inputs still left.
        const bool over = next_ >= record.inputs.size() || (game && game->HasLevelResult());
        if (!over || told_) return;
        told_ = true;
        const RunOutcome outcome = RunRecorder::OutcomeOf(GetWorld(), taps_);
        // The outcomes themselves are compared, while the line shows only their words. Two
        // outcomes with different phrases can both read as unfinished and still be reported as
        // different.
        const bool same = outcome == record.outcome;
        std::string text = InterfaceTexts::Say(same ? texts::kReplaySame : texts::kReplayDiffers);
        text = InterfaceTexts::Fill(text, "{result}", RunReplay::ResultWords(outcome));
        text = InterfaceTexts::Fill(text, "{recorded}", RunReplay::ResultWords(record.outcome));
        if (Text* line = ending.Get()) {
            line->text = text;
            line->color = same ? kGreen : kRed;
            line->GetObject().SetActive(true);
            // The verdict stays on screen when the result screen moves on to the map.
            if (Object* canvas = line->GetObject().GetParent()) canvas->DontDestroyOnLoad();
            // Hides the panel this component sits on. The ending is a child of the canvas, not of
            // the panel, so it remains visible.
            GetObject().SetActive(false);
        }
        Log::Info(std::string("replay: ") + (same ? "as recorded: " : "NOT as recorded: ") +
                  OutcomeSummary(outcome));
    }

    // In fixed steps, fractional because a frame need not cover a whole number of them.
    double clock_ = 0.0;
    int speed_ = 1;
    bool paused_ = false;
    // The index of the next input, which is also the number already performed; the status line
    // shows it as {done}.
    size_t next_ = 0;
    int taps_ = 0;
    int framesWaited_ = 0;
    bool told_ = false;
};

}  // namespace

// Null before Begin and again once AddPlayer has taken the record. The pointer leads into the
// shared storage, so it must not be kept past that.
const RunRecord* RunReplay::Active() {
    return Current() ? &*Current() : nullptr;
}

// The record is stored first, because the starter looks it up through Active() when its wait on
// the map is over.
void RunReplay::Begin(World& world, RunRecord record) {
    Current() = std::move(record);
    world.Scenes().LoadScene(scenes::kStoryModeMap);
    world.CreateObject("RunReplayStarter").AddComponent<RunReplayStarter>();
}

void RunReplay::AddPlayer(World& world) {
    using namespace shellui;
    Object& canvas = ui::MakeCanvas(world, "ReplayPanel", kPanelOrder).GetObject();
    Object& panel = ui::Ui(world, &canvas, "Panel", {1.0f, 0.0f}, {-420.0f, 260.0f}, {800.0f, 270.0f});
    ui::Picture(panel, "panel", kWhite, {.catchesPointer = true});
    auto& player = panel.AddComponent<RunReplayPlayer>();
    // This level plays the run; a level started afterwards (from the map the result screen
    // goes back to) is the player's own, on a network of its own.
    player.replayed = std::move(Current());
    // Moving out of an optional leaves it holding a moved-from record, not empty. Without the
    // reset Active() would still report a replay.
    Current().reset();
    LevelRun::Settings().pinnedSeed.reset();
    Label(ui::Ui(world, &panel, "Title", {0.5f, 0.0f}, {0.0f, 34.0f}, {760.0f, 50.0f}), texts::kReplayTitle,
          40.0f, kCyan, TextAlignment::MiddleCenter);
    player.status = &ui::Words(ui::Ui(world, &panel, "Status", {0.5f, 0.0f}, {0.0f, 80.0f}, {760.0f, 40.0f}),
                               "", 28.0f, kInk, TextAlignment::MiddleCenter);
    Label(ui::Ui(world, &panel, "Keys", {0.5f, 0.0f}, {0.0f, 118.0f}, {760.0f, 36.0f}), texts::kReplayKeys,
          22.0f, kLabel, TextAlignment::MiddleCenter, true);
    // The same controls for the pointer: three speeds, pause, the next input.
    const Ref<RunReplayPlayer> ref(&player);
    // The speed also selects the action: a positive value sets that speed, 0 toggles the pause and
    // -1 performs the next input.
    struct Control {
        const char* name;
        std::string_view key;
        int speed;  ///< 0: not a speed
    };
    const Control controls[] = {{"Speed1", texts::kReplaySpeed1, 1},
                                {"Speed2", texts::kReplaySpeed2, 2},
                                {"Speed4", texts::kReplaySpeed4, 4},
                                {"PauseButton", texts::kReplayPause, 0},
                                {"NextButton", texts::kReplayNext, -1}};
    // Three buttons of 110, two of 170 and four gaps of 12 make 718. The first is centred at -304,
    // the second at -182, and the last ends at 359.
    float x = -359.0f;  // the row of 718 units, centred
    for (const Control& c : controls) {
        const float width = c.speed > 0 ? 110.0f : 170.0f;
        // A button is placed by its centre, so half its width is added before it is made and the
        // other half, with the gap, afterwards.
        x += width * 0.5f;
        Button& b = MakeButton(world, panel, c.name, {0.5f, 0.0f}, {x, 196.0f}, {width, 70.0f}, c.key, 28.0f);
        const int speed = c.speed;
        b.AddListener(Ref<Component>(&player), [ref, speed] {
            if (RunReplayPlayer* p = ref.Get()) {
                if (speed > 0) p->SetSpeed(speed);
                if (speed == 0) p->TogglePause();
                if (speed < 0) p->Next();
            }
        });
        x += width * 0.5f + 12.0f;
    }
    // Placed on the canvas beside the panel, so that Show can hide the panel and keep this line.
    Object& ending = ui::Ui(world, &canvas, "ReplayEnding", {0.5f, 1.0f}, {0.0f, -220.0f}, {1500.0f, 80.0f});
    ui::Picture(ending, nullptr, Color{0.0f, 0.0f, 0.0f, 0.8f});
    player.ending = &ui::Words(ending, "", 34.0f, kGreen, TextAlignment::MiddleCenter, true);
    // Stays hidden until Show has a verdict to write into it.
    ending.SetActive(false);
}

}  // namespace hb
