/*
 * Passes coroutine calls to the world's scheduler with this component as owner, and combines its
 * own flags with its object's.
 */
#include "engine/Component.h"

#include "engine/Object.h"
#include "engine/Scheduler.h"
#include "engine/World.h"

namespace hb {

Component::~Component() {
    // 0xFFFFFFFF marks an empty coroutine list, so the scheduler is reached only when one remains.
    if (firstCoroutine_ != 0xFFFFFFFFu && object_) object_->GetWorld().GetScheduler().StopAll(*this);
}

World& Component::GetWorld() const {
    // Not usable in a constructor, where object_ is still null.
    return object_->GetWorld();
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && object_->IsActiveInHierarchy();
}

bool Component::IsDestroyRequested() const {
    return destroyRequested_ || object_->IsDestroyRequested();
}

CoroutineId Component::StartCoroutine(Task task) {
    return GetWorld().GetScheduler().Start(*this, std::move(task));
}

void Component::StopCoroutine(CoroutineId id) {
    GetWorld().GetScheduler().Stop(*this, id);
}

void Component::StopAllCoroutines() {
    GetWorld().GetScheduler().StopAll(*this);
}

}  // namespace hb
