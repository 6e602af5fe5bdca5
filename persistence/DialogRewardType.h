#pragma once

namespace hb {

/// What a finished dialog's reward adds to. Health, power and complexity raise the
/// virus's permanent (independent) bonuses.
enum class DialogRewardType : int {
    currency = 0,
    health = 1,
    power = 2,
    complexity = 3,
};

}  // namespace hb
