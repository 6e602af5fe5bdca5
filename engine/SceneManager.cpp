/*
 * Keeps scene builders by name and swaps the world from one scene to the next. Immediate and
 * deferred requests both end in LoadNow, which clears the non-surviving roots and runs the
 * builder. LoadScene goes there directly when no frame or build is under way; otherwise the name
 * waits for RunPendingLoads, which World::Frame calls after its destroys. Background loads pass
 * through RunPendingLoads at least twice, first to report 0.9 and later to activate.
 */
#include "engine/SceneManager.h"

#include <string>

#include "engine/World.h"
#include "engine/base/Log.h"

namespace hb {

void SceneManager::RegisterScene(std::string name, Builder builder) {
    builders_[std::move(name)] = std::move(builder);
}

bool SceneManager::HasScene(std::string_view name) const {
    return FindBuilder(name) != nullptr;
}

const SceneManager::Builder* SceneManager::FindBuilder(std::string_view name) const {
    auto it = builders_.find(std::string(name));
    return it == builders_.end() ? nullptr : &it->second;
}

bool SceneManager::LoadScene(std::string_view name) {
    if (!HasScene(name)) {
        Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it is not registered");
        return false;
    }
    // True here only means accepted: the single slot is overwritten by a later request, and
    // nothing changes in the world until the load runs.
    if (world_.InFrame() || loading_) {
        pendingLoad_ = std::string(name);  // a builder asking for another scene: next
        return true;
    }
    LoadNow(std::string(name));
    while (pendingLoad_ && !world_.InFrame()) {
        const std::string next = std::move(*pendingLoad_);
        pendingLoad_.reset();
        LoadNow(next);
    }
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    auto operation = std::make_shared<AsyncOperation>();
    operation->sceneName = std::string(name);
    if (!HasScene(name)) {
        Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it is not registered");
        operation->failed = true;
        operation->isDone = true;
        return operation;
    }
    pendingAsync_.push_back({operation, false});
    return operation;
}

void SceneManager::LoadNow(const std::string& name) {
    const Builder* found = FindBuilder(name);
    if (!found) return;
    const Builder builder = *found;  // the builder may register scenes
    // Declared before done, so loading_ is already false when this scope ends and flushes the
    // destroys the builder asked for. Inside a frame the scope does not flush, which is why
    // RunPendingLoads calls CarryOutDestroys after each load.
    World::CallbackScope scope(world_, true);
    loading_ = true;
    struct Done {
        bool& loading;
        ~Done() { loading = false; }
    } done{loading_};
    world_.CarryOutDestroys();
    std::vector<Object*> doomed;
    for (Object* root : world_.RootObjects())
        if (!root->SurvivesSceneLoad()) doomed.push_back(root);
    if (!doomed.empty()) world_.DestroyBatch(doomed);
    active_ = name;
    ++loadCount_;
    if (builder) builder(world_);
}

void SceneManager::RunPendingLoads() {
    if (pendingLoad_) {
        const std::string name = std::move(*pendingLoad_);
        pendingLoad_.reset();
        LoadNow(name);
        world_.CarryOutDestroys();
    }
    // Loads asked from here on (by a builder) move on from the next frame.
    const size_t count = pendingAsync_.size();
    std::vector<Pending> still;
    for (size_t i = 0; i < count; ++i) {
        // A copy, because LoadNow may run a builder that appends to pendingAsync_ and moves its
        // storage.
        Pending p = pendingAsync_[i];
        // Asked during frame 5, an operation reaches 0.9 at the end of frame 5 and 1 at the end of
        // frame 6. With allowSceneActivation cleared it stays in the list and is checked again
        // each frame.
        if (!p.loaded) {
            p.loaded = true;
            p.operation->progress = 0.9f;
            still.push_back(p);
        } else if (p.operation->allowSceneActivation) {
            LoadNow(p.operation->sceneName);
            world_.CarryOutDestroys();
            p.operation->progress = 1.0f;
            p.operation->isDone = true;
        } else {
            still.push_back(p);
        }
    }
    still.insert(still.end(), pendingAsync_.begin() + static_cast<std::ptrdiff_t>(count),
                 pendingAsync_.end());
    pendingAsync_.swap(still);
}

bool LoadScene(std::string_view name) {
    return World::Current().Scenes().LoadScene(name);
}
std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name) {
    return World::Current().Scenes().LoadSceneAsync(name);
}
const std::string& ActiveSceneName() {
    return World::Current().Scenes().ActiveSceneName();
}

}  // namespace hb
