#pragma once
// Object: a named node of a scene with an active flag, a transform, a parent,
// ordered children and its components. Objects are created by a World
// (CreateObject / Instantiate), owned by it, and destroyed with Destroy, which
// takes effect at the end of the frame (children go with their parent).
//
// World transform: a child's position is its local position scaled by the parent's
// world scale, rotated by the parent's world rotation about z, then moved by the
// parent's world position; scales multiply; rotations (degrees) add.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace hb {

class World;

namespace detail {
/// Whether a component whose class is `type` is a T (`sample` is one such component). The
/// answer is kept per class, on this thread: asking again reads neither the component nor
/// its class's type information, so a search through an object's components touches only
/// the object (on a large level, its components lie far apart in memory).
template <class T>
bool IsA(const std::type_info* type, const Component* sample) {
    if (type == &typeid(T)) return true;
    struct Known {
        const std::type_info* type = nullptr;
        bool is = false;
    };
    thread_local Known known[64];
    Known& k = known[(reinterpret_cast<uintptr_t>(type) * 0x9E3779B97F4A7C15ull) >> 58];
    if (k.type != type) k = {type, dynamic_cast<const T*>(sample) != nullptr};
    return k.is;
}
template <class T>
T* As(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>)
        return static_cast<T*>(c);
    else
        return dynamic_cast<T*>(c);
}
}  // namespace detail

/// Local transform, relative to the parent. Rotation is about z, in degrees.
struct Transform {
    Vec3 localPosition;
    Vec3 localScale{1.0f, 1.0f, 1.0f};
    float localRotationZ = 0.0f;
};

class Object final : public Handleable {
public:
    ~Object() override;

    const std::string& GetName() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    bool IsActiveSelf() const { return active_; }
    /// Active, and so are all its parents.
    bool IsActiveInHierarchy() const { return activeInHierarchy_; }
    /// Deactivating an object stops the coroutines of every component on it and on its
    /// children (they are not resumed when it comes back).
    void SetActive(bool active);

    /// A world object whose look changes from frame to frame for a while (a looping
    /// animation) is drawn live: it and its children go over the kept picture of the rest
    /// of the world (the board), which is then not drawn again for its sake. Off by default.
    void SetDrawnLive(bool live) { drawnLive_ = live; }
    bool IsDrawnLive() const { return drawnLive_; }

    /// Writable access counts as a move (the physics index looks again).
    Transform& GetTransform() {
        MarkTransformChanged();
        return transform_;
    }
    const Transform& GetTransform() const { return transform_; }
    void SetLocalPosition(Vec3 p);
    void SetLocalScale(Vec3 s);
    void SetLocalRotationZ(float degrees);
    Vec3 GetWorldPosition() const;
    Vec3 GetWorldScale() const;
    float GetWorldRotationZ() const;

    Object* GetParent() const { return parent_; }
    /// Re-parents (nullptr: a root of the scene); the local transform is kept as it is.
    void SetParent(Object* parent);
    const std::vector<Object*>& GetChildren() const { return children_; }
    /// First direct child with this exact name, or nullptr.
    Object* FindChild(std::string_view name) const;

    /// Adds a component. Inside Instantiate its Awake waits until the template is built;
    /// otherwise Awake runs before AddComponent returns.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        static_cast<Component&>(ref).callbacks_ = detail::CallbackMask<T>();
        Attach(std::move(owned));
        return ref;
    }
    /// The first component of type T (or derived from it), or nullptr.
    template <class T>
    T* GetComponent() const {
        for (size_t i = 0, n = ComponentsKnown(); i < n; ++i)
            if (detail::IsA<T>(componentTypes_[i], components_[i].get()))
                return detail::As<T>(components_[i].get());
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (size_t i = 0, n = ComponentsKnown(); i < n; ++i)
            if (detail::IsA<T>(componentTypes_[i], components_[i].get()))
                out.push_back(detail::As<T>(components_[i].get()));
        return out;
    }
    /// This object's and its descendants' components of type T, depth first, in child order.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = true) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInChildren() const {
        auto all = GetComponentsInChildren<T>();
        return all.empty() ? nullptr : all.front();
    }
    const std::vector<std::unique_ptr<Component>>& GetAllComponents() const { return components_; }

    /// Keeps this root object (and its children) alive across LoadScene. On a child it
    /// logs an error and takes effect only if the child later becomes a root.
    void DontDestroyOnLoad();
    /// Whether this object's root is marked to survive scene loads.
    bool SurvivesSceneLoad() const;
    bool IsDestroyRequested() const { return destroyRequested_; }

    World& GetWorld() const { return *world_; }
    Ref<Object> GetRef() { return Ref<Object>(this); }
    /// Creation order within the world; also the order of physics query results.
    uint64_t GetSerial() const { return serial_; }

private:
    friend class World;
    friend class Physics;
    Object(World& world, std::string name, uint64_t serial);
    void Attach(std::unique_ptr<Component> component);
    void MarkTransformChanged() {
        if (!transformChanged_) NoteTransformChanged();
    }
    void NoteTransformChanged();
    void RefreshActiveInHierarchy();
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !IsActiveInHierarchy()) return;
        for (size_t i = 0, n = ComponentsKnown(); i < n; ++i)
            if (detail::IsA<T>(componentTypes_[i], components_[i].get()))
                out.push_back(detail::As<T>(components_[i].get()));
        for (const Object* child : children_) child->CollectInChildren<T>(out, includeInactive);
    }

    World* world_;
    std::string name_;
    uint64_t serial_;
    bool active_ = true;
    bool survivesSceneLoad_ = false;
    bool destroyRequested_ = false;
    bool activeInHierarchy_ = true;
    bool beingDestroyed_ = false;    // in the batch the world is destroying now
    bool transformChanged_ = false;  // queued with the physics index since its last look
    bool drawnLive_ = false;
    uint32_t colliderCount_ = 0;  // CircleColliders on this object
    Transform transform_;
    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    // The class of each component, beside it (a component going away leaves this first).
    std::vector<const std::type_info*> componentTypes_;
    size_t ComponentsKnown() const { return std::min(components_.size(), componentTypes_.size()); }
    /// Removes the last component (its class first: while it goes, it is not found).
    void PopComponent() {
        componentTypes_.pop_back();
        components_.pop_back();
    }
};

}  // namespace hb
