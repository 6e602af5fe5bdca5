#pragma once

namespace hb {

/// How a dialog is presented: the story map shows only `single` dialogs as map messages.
enum class DialogType : int {
    single = 0,
    multiple = 1,
};

}  // namespace hb
