#pragma once
// Runs one component callback so that an exception it lets out becomes an error line
// and the frame goes on: nothing throws across a frame.

#include <exception>
#include <string>
#include <utility>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/base/Log.h"

namespace hb {

template <class F>
void GuardedCall(const Component& component, const char* callback, F&& call) {
    try {
        std::forward<F>(call)();
    } catch (const std::exception& e) {
        Log::Error(std::string(callback) + " on '" + component.GetObject().GetName() +
                   "' threw: " + e.what());
    } catch (...) {
        Log::Error(std::string(callback) + " on '" + component.GetObject().GetName() + "' threw");
    }
}

}  // namespace hb
