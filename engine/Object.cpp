/*
 * Keeps the object tree and what is derived from it. The active state is cached in each object and
 * pushed down to the children when it changes, while world position, scale and rotation are
 * computed on request by walking up the parents. Transform changes are reported to the physics
 * index, and attached components are announced to the world.
 */
#include "engine/Object.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Assert.h"
#include "engine/Physics.h"
#include "engine/Scheduler.h"
#include "engine/World.h"
#include "engine/base/Log.h"

namespace hb {

namespace {

Vec3 RotateZ(Vec3 p, float degrees) {
    if (degrees == 0.0f) return p;
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
}

}  // namespace

Object::Object(World& world, std::string name, uint64_t serial)
    : world_(&world), name_(std::move(name)), serial_(serial) {}

Object::~Object() {
    // Later components may lean on earlier ones while they go: last added goes first.
    while (!components_.empty()) PopComponent();
}

void Object::SetActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    RefreshActiveInHierarchy();
}

// Recomputes the cached flag from this object and its parent, so the parent's has to be right
// first. An unchanged result ends the walk, because the children depend on nothing else here. A
// child switched off itself stays inactive when its parent comes back.
void Object::RefreshActiveInHierarchy() {
    const bool now = active_ && (!parent_ || parent_->activeInHierarchy_);
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (!now) {
        // Deactivating stops coroutines for good, as the game expects of its panels.
        for (const auto& c : components_) world_->GetScheduler().StopAll(*c);
    }
    for (Object* child : children_) child->RefreshActiveInHierarchy();
}

void Object::SetLocalPosition(Vec3 p) {
    transform_.localPosition = p;
    MarkTransformChanged();
}

void Object::SetLocalScale(Vec3 s) {
    transform_.localScale = s;
    MarkTransformChanged();
}

void Object::SetLocalRotationZ(float degrees) {
    transform_.localRotationZ = degrees;
    MarkTransformChanged();
}

void Object::NoteTransformChanged() {
    Physics& physics = world_->GetPhysics();
    // The flag stays unset when moves are not tracked, so the next change asks again. Once it is
    // set, MarkTransformChanged skips this call and the object is queued only once.
    if (!physics.TracksMoves()) return;
    transformChanged_ = true;
    physics.NoteMoved(*this);
}

Vec3 Object::GetWorldPosition() const {
    Vec3 p = transform_.localPosition;
    for (const Object* o = parent_; o; o = o->parent_) {
        const Transform& t = o->transform_;
        // Scale, then rotation, then offset, one ancestor at a time. A local (1, 0) under a parent
        // with scale 2, rotation 90 and position (5, 5) becomes (2, 0), then (0, 2), then (5, 7).
        p = {p.x * t.localScale.x, p.y * t.localScale.y, p.z * t.localScale.z};
        p = RotateZ(p, t.localRotationZ) + t.localPosition;
    }
    return p;
}

Vec3 Object::GetWorldScale() const {
    Vec3 s = transform_.localScale;
    for (const Object* o = parent_; o; o = o->parent_) {
        const Vec3& ps = o->transform_.localScale;
        s = {s.x * ps.x, s.y * ps.y, s.z * ps.z};
    }
    return s;
}

float Object::GetWorldRotationZ() const {
    float r = transform_.localRotationZ;
    for (const Object* o = parent_; o; o = o->parent_) r += o->transform_.localRotationZ;
    return r;
}

void Object::SetParent(Object* parent) {
    if (parent == parent_) return;
    // A cycle would make every walk up the parents endless, so the new parent's ancestors are
    // checked before anything is changed.
    for (const Object* a = parent; a; a = a->parent_) {
        HB_ASSERT(a != this, "Object::SetParent: an object cannot become its own descendant");
        if (a == this) return;
    }
    HB_ASSERT((!parent || parent->world_ == world_), "Object::SetParent: the parent lives in another world");
    if (parent_) {
        auto& siblings = parent_->children_;
        // Relies on parent_ and children_ agreeing: an object with a parent is in that parent's
        // list exactly once.
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    // Needs the new link in place. Moving under an inactive parent deactivates this subtree and
    // stops its coroutines.
    RefreshActiveInHierarchy();
    MarkTransformChanged();
}

Object* Object::FindChild(std::string_view name) const {
    for (Object* child : children_)
        if (child->name_ == name) return child;
    return nullptr;
}

void Object::DontDestroyOnLoad() {
    if (parent_) Log::Error("DontDestroyOnLoad only works on root objects: '" + name_ + "' has a parent");
    survivesSceneLoad_ = true;
}

bool Object::SurvivesSceneLoad() const {
    // Only the root's flag counts, so one set on a child has no effect while it has a parent.
    const Object* root = this;
    while (root->parent_) root = root->parent_;
    return root->survivesSceneLoad_;
}

void Object::Attach(std::unique_ptr<Component> component) {
    HB_ASSERT(component && !component->object_, "Object::AddComponent: a component belongs to one object");
    component->object_ = this;
    Component& added = *component;
    // typeid of the reference gives the component's actual class. Both lists grow together, so an
    // index means the same component in each.
    componentTypes_.push_back(&typeid(added));
    components_.push_back(std::move(component));
    // Comes last, so the world is told of a component that already knows its object and can be
    // found on it.
    world_->OnComponentAttached(added);
}

}  // namespace hb
