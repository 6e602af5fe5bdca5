#pragma once
// RunRecorder: writes down a level as it is played (a story level, or a survival raid the
// game server gave a ticket for, whose record its report carries): the level, its seed, the virus
// brought in, and every input that reaches the rules with the fixed step of the level's
// clock it came at (node taps, the ability buttons that took a tap, the W key, leaving and
// restarting). When the level ends it adds the outcome and hands the record to
// LevelRun::Deliver. A level torn down before its end is delivered as unfinished.
//
// The level scene's builder adds it when LevelRun::Recording(); the node, the W key and
// the ability buttons tell it through the static Note* calls (they do nothing without a
// recorder in the scene).

#include <cstdint>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "replay/RunRecord.h"

namespace hb {

class Object;
class SurvivalGameManager;
class World;

class RunRecorder : public Component {
public:
    static Ref<RunRecorder> instance;

    explicit RunRecorder(uint64_t seed) : seed_(seed) {}

    void Awake() override;
    void FixedUpdate() override { ++step_; }
    void OnDestroy() override;

    /// A tap that reached the rules of the node on `node` (a child of the level container).
    static void NoteTap(const Object& node);
    static void NoteCoreKey();

    /// The outcome of the level in `world` as it stands now, `taps` node taps in.
    static RunOutcome OutcomeOf(const World& world, int taps);

    int64_t Step() const { return step_; }
    const RunRecord& Record() const { return record_; }
    bool Finished() const { return finished_; }

private:
    void Note(RunInput input);
    void NoteSurvivalRaid(const SurvivalGameManager& survival);
    void OnShield() { NoteButton(RunButton::Shield); }
    void OnInstaHack() { NoteButton(RunButton::InstaHack); }
    void OnNullifier() { NoteButton(RunButton::Nullifier); }
    void OnRepair() { NoteButton(RunButton::Repair); }
    void NoteButton(RunButton button);
    void OnLevelEnd();
    void Finish();

    uint64_t seed_ = 0;
    int64_t step_ = 0;
    RunRecord record_;
    bool finished_ = false;
};

}  // namespace hb
