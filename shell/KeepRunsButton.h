#pragma once
// KeepRunsButton: the setting "keep recent runs" (prefs::kKeepRecentRuns): when on, every
// level played is kept as a run record in the data folder's runs/, the last 20 of them,
// to play again (hexbreach --replay) or attach to a report. Its caption says whether the
// setting is on; a tap turns it over.

#include "shell/ButtonBehaviour.h"

namespace hb {

class KeepRunsButton : public ButtonBehaviour {
public:
    void Start() override;
    void TaskOnClick() override;

    static bool IsOn();

private:
    void ShowState();
};

}  // namespace hb
