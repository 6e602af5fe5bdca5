#include "core/DialogPresenter.h"

#include "engine/Component.h"
#include "engine/Ref.h"

namespace hb {

namespace {

// The presenter pointer is only ever used while `owner` is alive: the Ref answers
// for its lifetime, the pointer only names the interface inside it.
struct Registration {
    Ref<Component> owner;
    DialogPresenter* presenter = nullptr;
};

Registration& Registered() {
    static Registration registration;
    return registration;
}

}  // namespace

DialogPresenter* DialogPresenter::Current() {
    Registration& r = Registered();
    return r.owner.IsAlive() ? r.presenter : nullptr;
}

void DialogPresenter::Register(Component& owner, DialogPresenter& presenter) {
    Registered() = Registration{Ref<Component>(&owner), &presenter};
}

void DialogPresenter::Unregister(const DialogPresenter& presenter) {
    Registration& r = Registered();
    if (r.presenter == &presenter) r = Registration{};
}

}  // namespace hb
