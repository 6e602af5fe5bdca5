#pragma once
// The screens' fit to any screen shape is the engine UI's (engine/ui/CanvasFit.h).
#include "engine/ui/CanvasFit.h"  // IWYU pragma: export
