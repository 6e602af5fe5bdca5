#pragma once
// SceneManager: the scenes of one World, each a builder registered by name.
//
// Loading a scene: every root object not marked to survive (DontDestroyOnLoad) is
// destroyed, with its OnDestroy calls, then the builder runs. Asked outside a frame it
// happens at once; asked during a frame it happens at the frame's end, after that
// frame's destroys (the last request of a frame wins).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace hb {

class World;

/// A background scene load, as a loading screen sees it.
struct AsyncOperation {
    std::string sceneName;
    /// 0 when asked, 0.9 once loaded (at the end of the frame it was asked in), 1 when
    /// activated (at the end of the following frame, if activation is allowed).
    float progress = 0.0f;
    bool isDone = false;
    /// Cleared, the load stops at 0.9 until set again.
    bool allowSceneActivation = true;
    /// The scene name was not registered: nothing happens and the operation is done.
    bool failed = false;
};

class SceneManager {
public:
    using Builder = std::function<void(World&)>;

    explicit SceneManager(World& world) : world_(world) {}
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    /// Registers (or replaces) the builder of scene `name`.
    void RegisterScene(std::string name, Builder builder);
    bool HasScene(std::string_view name) const;
    /// Loads `name` (see above). An unregistered name logs an error and changes nothing;
    /// returns false then.
    bool LoadScene(std::string_view name);
    /// Starts a background load of `name`. Never returns nullptr; an unregistered name
    /// logs an error and returns an operation that is done and failed.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    /// The scene loaded last; empty before the first load.
    const std::string& ActiveSceneName() const { return active_; }
    /// Scene loads carried out so far (at once, at a frame's end, or activated).
    uint64_t SceneLoadCount() const { return loadCount_; }

private:
    friend class World;
    struct Pending {
        std::shared_ptr<AsyncOperation> operation;
        bool loaded = false;
    };
    void RunPendingLoads();
    void LoadNow(const std::string& name);
    const Builder* FindBuilder(std::string_view name) const;

    World& world_;
    std::unordered_map<std::string, Builder> builders_;
    std::string active_;
    uint64_t loadCount_ = 0;
    bool loading_ = false;
    std::optional<std::string> pendingLoad_;
    std::vector<Pending> pendingAsync_;
};

/// The current world's scenes, as game code calls them.
bool LoadScene(std::string_view name);
std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
const std::string& ActiveSceneName();

}  // namespace hb
