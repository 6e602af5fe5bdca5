#pragma once
// A component that writes every lifecycle call it gets into a shared journal as
// "<tag>.<Callback>", with optional hooks, for tests of the frame order. Declare the
// journal before the World: the world's end still writes OnDestroy lines into it.

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace hb::test {

using Journal = std::vector<std::string>;

class Probe : public Component {
public:
    Probe(Journal& journal, std::string tag) : journal_(&journal), tag_(std::move(tag)) {}

    std::function<void(Probe&)> onAwake, onStart, onUpdate, onDestroy;

    void Awake() override { Note("Awake", onAwake); }
    void Start() override { Note("Start", onStart); }
    void FixedUpdate() override { Note("FixedUpdate", nullptr); }
    void Update() override { Note("Update", onUpdate); }
    void LateUpdate() override { Note("LateUpdate", nullptr); }
    void OnDestroy() override { Note("OnDestroy", onDestroy); }

    void Write(const std::string& what) { journal_->push_back(tag_ + "." + what); }
    const std::string& Tag() const { return tag_; }

private:
    void Note(const char* what, const std::function<void(Probe&)>& hook) {
        Write(what);
        if (!hook) return;
        const auto call = hook;  // a hook may replace itself while it runs
        call(*this);
    }
    Journal* journal_;
    std::string tag_;
};

/// Counts its own destruction: proves that a coroutine frame holding it was destroyed.
struct FrameProbe {
    explicit FrameProbe(int& destroyed) : destroyed_(&destroyed) {}
    FrameProbe(const FrameProbe&) = delete;
    FrameProbe& operator=(const FrameProbe&) = delete;
    ~FrameProbe() { ++*destroyed_; }
    int* destroyed_;
};

}  // namespace hb::test
