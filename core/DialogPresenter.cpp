/*
 * Forwards the static lookup and registration calls to InterfaceSlot<DialogPresenter>; the
 * interface itself holds no state.
 */
#include "core/DialogPresenter.h"

#include "core/InterfaceSlot.h"

namespace hb {

DialogPresenter* DialogPresenter::Current() {
    return InterfaceSlot<DialogPresenter>::Current();
}

void DialogPresenter::Register(Component& owner, DialogPresenter& presenter) {
    // The owner goes in separately because DialogPresenter does not derive from Component.
    InterfaceSlot<DialogPresenter>::Register(owner, presenter);
}

void DialogPresenter::Unregister(const DialogPresenter& presenter) {
    InterfaceSlot<DialogPresenter>::Unregister(presenter);
}

}  // namespace hb
