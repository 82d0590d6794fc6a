/*
 * Wraps each box or command in a closure and hands it to the program's idle queue as an operator
 * request. The closures hold weak references, so a window destroyed while they wait is noticed
 * when they run.
 */
#include "Layout/Widgets/OperatorBoxes.h"

#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/weakref.h>

#include "Camera/IdleQueue.h"

namespace
{
void Enqueue(std::function<void()> command)
{
    IdleQueue::Program().Ask(IdleQueue::Kind::Operator, nullptr, std::move(command));
}
} // namespace

void OperatorBoxes::Show(const wxString& message, const wxString& caption, wxWindow* parent, long style)
{
    // An empty reference looks the same for no parent and for a destroyed one, so hasParent
    // records which it was.
    const wxWeakRef<wxWindow> owner(parent);
    const bool hasParent = parent != nullptr;
    Enqueue([message, caption, owner, hasParent, style] {
        // Told about a window that has gone meanwhile: nothing left to tell.
        if (hasParent && !owner)
            return;
        wxMessageBox(message, caption, style, owner.get());
    });
}

void OperatorBoxes::WhenNoExchange(wxWindow& owner, std::function<void()> command)
{
    const wxWeakRef<wxWindow> alive(&owner);
    Enqueue([alive, command = std::move(command)] {
        if (alive)
            command();
    });
}

void OperatorBoxes::PopUp(wxWindow& owner, wxMenu& menu)
{
    // Lives until PopupMenu returns, which is when the menu has closed.
    const IdleQueue::MenuOpen open(IdleQueue::Program());
    owner.PopupMenu(&menu);
}
