#pragma once
// The services of Platform.h that each platform provides its own way: the desktop's in
// engine/platform/DesktopServices.cpp, the browser's in engine/web/WebServices.cpp.
// Engine-internal: only Platform.cpp calls them.

#include <memory>
#include <string>

#include "engine/platform/Platform.h"

namespace hb::Platform {

/// Hands an address LaunchUrl accepted to the device's browser; sets `launch` as the
/// opening goes (at once or later, from any thread).
void StartBrowser(const std::string& address, const std::shared_ptr<UrlLaunch>& launch);

}  // namespace hb::Platform
