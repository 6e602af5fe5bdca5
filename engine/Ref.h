#pragma once
// Liveness handles. Every Object and Component owns a slot in one process-wide
// table; a slot is reused only with a new generation, so a Ref to something that
// has gone answers "nothing" in O(1), never a dangling pointer.
//
// Keep a Ref, not a pointer, wherever something may outlive what it points at:
// bus listeners, singletons' instance, coroutines, HTTP completions.

#include <cstdint>
#include <type_traits>

namespace hb {

class Handleable;

/// The slot table behind Ref. Not for game code: Handleable registers itself.
/// Main thread only: worker threads never create, destroy or resolve handles.
class HandleTable {
public:
    struct Id {
        uint32_t slot = 0;
        uint32_t generation = 0;  // 0 never names a live slot
    };
    static Id Acquire(Handleable* owner);
    static void Release(Id id);
    /// The live owner of `id`, or nullptr; O(1).
    static Handleable* Resolve(Id id);
    /// Number of slots in use; tests use it to prove nothing leaks.
    static uint32_t LiveCount();
};

/// Base of everything a Ref can name. Registers on construction, releases on destruction.
class Handleable {
public:
    Handleable() : id_(HandleTable::Acquire(this)) {}
    Handleable(const Handleable&) = delete;
    Handleable& operator=(const Handleable&) = delete;
    virtual ~Handleable() { HandleTable::Release(id_); }
    HandleTable::Id GetHandleId() const { return id_; }

private:
    friend class World;
    // The world lets go of the slot before it deletes an object or component, so that
    // Refs already answer "gone" while destructors run.
    void ReleaseHandleEarly() {
        HandleTable::Release(id_);
        id_ = {};
    }
    HandleTable::Id id_;
};

/// A weak handle to a T (an Object or a Component type).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* target)
        : id_(target ? target->GetHandleId() : HandleTable::Id{}) {}  // NOLINT: implicit on purpose
    /// A Ref to a derived type names the same target as a Ref to its base.
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : id_(other.GetId()) {}  // NOLINT: implicit on purpose

    /// The target while it exists, else nullptr.
    T* Get() const { return static_cast<T*>(HandleTable::Resolve(id_)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }

    /// Same target (or both empty); compares identity, not liveness.
    friend bool operator==(const Ref& a, const Ref& b) {
        return a.id_.slot == b.id_.slot && a.id_.generation == b.id_.generation;
    }
    HandleTable::Id GetId() const { return id_; }

private:
    HandleTable::Id id_{};
};

}  // namespace hb
