#pragma once
// Dialogs are drawn by the story screens but opened from lower down too: a node's
// long-press help, the first use of an active ability, the first encounter of a node
// kind, the first system alert. Those callers go through this interface. The dialog
// panel of a scene (the story folder's DialogController) registers itself when its
// scene starts; the registration ends when that component is destroyed, so a caller
// never reaches a panel of a scene that has gone.

namespace hb {

class Component;
struct DialogSO;

class DialogPresenter {
public:
    virtual ~DialogPresenter() = default;

    /// Opens `dialog` at its first message. Callers that show a dialog once check its
    /// `wasShowed` themselves; a dialog without messages is refused with an error line.
    virtual void ConfigureDialogPanel(DialogSO* dialog) = 0;
    /// A dialog is open on this panel.
    virtual bool IsDialogOpen() const = 0;

    /// The registered panel while its component lives, else nullptr (a scene without one).
    static DialogPresenter* Current();
    /// Makes `presenter` (implemented by `owner`) the panel callers reach; replaces any other.
    static void Register(Component& owner, DialogPresenter& presenter);
    /// Forgets `presenter` if it is the registered one.
    static void Unregister(const DialogPresenter& presenter);
};

}  // namespace hb
