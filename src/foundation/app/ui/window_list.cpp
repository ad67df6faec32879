/*
 * Keeps the ordered list of tool windows and reports changes to up to two handlers. A
 * TWindowListInvoker adds its window in Hook, hides it in its event filter when it is minimised,
 * and removes it on destruction. Each entry holds a guarded pointer for using the window and a raw
 * address that serves for comparison, so an entry can still be found while its window is being
 * destroyed.
 */
#include "foundation/app/ui/window_list.h"

#include <QEvent>
#include <QWindowStateChangeEvent>

namespace foundation::app::ui {

// Gives the first match, or -1. It compares addresses without dereferencing them, so a window
// already gone is found too.
int TWindowList::indexOf(const QWidget* window) const {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].key == window)
            return static_cast<int>(i);
    }
    return -1;
}

void TWindowList::Add(const QString& caption, QWidget* window) {
    entries_.push_back(Entry{caption, window, window});
    DoChanged(window, window_change::kAdded, caption);
}

// The handlers run after the erase and see the shortened list. The window may be half destroyed by
// then, so a handler should compare the pointer, not use it.
void TWindowList::RemoveItem(QWidget* window) {
    if (const int i = indexOf(window); i >= 0)
        entries_.erase(entries_.begin() + i);
    DoChanged(window, window_change::kRemoved, QString());
}

void TWindowList::CaptionChanged(const QString& caption, QWidget* window) {
    const int i = indexOf(window);
    if (i < 0)
        return;
    entries_[static_cast<std::size_t>(i)].caption = caption;
    DoChanged(window, window_change::kCaptionChanged, caption);
}

void TWindowList::ShowItem(int index) {
    QWidget* window = GetObject(index);
    if (!window)
        return;
    // Clears just the minimised bit, so a window that was maximised before comes back maximised.
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
    DoChanged(window, window_change::kShown, QString());
}

void TWindowList::ShowItem(QWidget* window) {
    if (const int i = indexOf(window); i >= 0)
        ShowItem(i);
}

QWidget* TWindowList::GetObject(int index) const {
    if (index < 0 || index >= GetCount())
        return nullptr;
    return entries_[static_cast<std::size_t>(index)].window.data();
}

QString TWindowList::caption(int index) const {
    if (index < 0 || index >= GetCount())
        return QString();
    return entries_[static_cast<std::size_t>(index)].caption;
}

// An entry whose window is gone still contributes its caption, so position n here is index n for
// ShowItem.
void TWindowList::FillVisualList(QStringList& captions) const {
    for (const Entry& e : entries_)
        captions << e.caption;
}

// The second slot is read after the first handler returns, so a list handler set by the first one
// is already called for this change.
void TWindowList::DoChanged(QWidget* window, std::uint8_t kind, const QString& caption) {
    // Copies: a handler may replace itself while it runs (the list window closing).
    if (ChangeEvent handler = changed_)
        handler(this, window, caption, kind);
    if (ChangeEvent handler = wlistChanged_)
        handler(this, window, caption, kind);
}

TWindowList& AllWindowList() {
    static TWindowList list;
    return list;
}

// Tests the address, not window_: when the invoker goes as a child of its window, the guarded
// pointer is already null.
TWindowListInvoker::~TWindowListInvoker() {
    if (key_)
        AllWindowList().RemoveItem(key_);
}

// An invoker remembers one window. Call unHook before hooking another, since the destructor
// removes only the last one.
void TWindowListInvoker::Hook(QWidget* window) {
    if (!window)
        return;
    window_ = window;
    key_ = window;
    window->installEventFilter(this);
    AllWindowList().Add(window->windowTitle(), window);
}

void TWindowListInvoker::unHook(QWidget* window) {
    if (key_ && key_ == window) {
        if (window_)
            window_->removeEventFilter(this);
        // Forgetting the window here keeps the destructor from removing an entry a second time.
        window_ = nullptr;
        key_ = nullptr;
    }
    AllWindowList().RemoveItem(window);
}

bool TWindowListInvoker::eventFilter(QObject* watched, QEvent* event) {
    // Without the main window's handler the window minimises normally, as nothing would offer to
    // bring it back.
    if (watched == window_ && event->type() == QEvent::WindowStateChange && AllWindowList().getIsConnected()) {
        QWidget* window = window_;
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        // Reacts only to the step into the minimised state. Restoring the state below sends
        // another such event, which fails this test and passes through.
        if (window->windowState().testFlag(Qt::WindowMinimized) &&
            !change->oldState().testFlag(Qt::WindowMinimized)) {
            // Hidden rather than minimised: no task-bar button, the list brings it back.
            window->setWindowState(change->oldState());
            window->hide();
            AllWindowList().DoChanged(window, window_change::kHidden, QString());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace foundation::app::ui
