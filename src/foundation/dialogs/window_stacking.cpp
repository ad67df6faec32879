#include "foundation/dialogs/window_stacking.h"

#include "foundation/app/ui/splash_form.h"
#include "foundation/app/ui/window_list.h"
#include "foundation/dialogs/program_window_group.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace foundation::dialogs {

namespace {

Qt::WindowFlags withType(Qt::WindowFlags flags, Qt::WindowType type) {
    return (flags & ~Qt::WindowType_Mask) | type;
}

// The windows of the window list stand for themselves even when another tool window opened them:
// that window's minimising must not take them along.
bool listedWindow(const QWidget& window) {
    const foundation::app::ui::TWindowList& list = foundation::app::ui::AllWindowList();
    for (int i = 0; i < list.GetCount(); ++i)
        if (list.GetObject(i) == &window)
            return true;
    return false;
}

// The start screen goes by itself while a box opened over it may still wait: a box transient for a
// window gone loses its place to every window that opens later (the logon window after the start).
bool startScreen(const QWidget& window) {
    const auto* splash = qobject_cast<const foundation::app::ui::TfrmBrannorSplash*>(&window);
    return splash != nullptr && !splash->isModal();
}

// The window a modal dialog was opened from: its parent's window, else the window the user was in.
const QWidget* openerOf(const QWidget& dialog) {
    const QWidget* opener = dialog.parentWidget() ? dialog.parentWidget()->window() : QApplication::activeWindow();
    if (opener == &dialog || opener == nullptr || !opener->isVisible() || opener->windowHandle() == nullptr ||
        startScreen(*opener))
        return nullptr;
    return opener;
}

}  // namespace

void arrangeWindowStacking(QWidget& window, const QWidget* mainWindow, QWindow* group) {
    QWindow* handle = window.windowHandle();
    if (handle == nullptr || &window == mainWindow) {
        return;
    }
    Qt::WindowFlags flags = handle->flags();
    const auto type = Qt::WindowType(int(flags & Qt::WindowType_Mask));
    if ((type != Qt::Window && type != Qt::Dialog && type != Qt::Tool) ||
        flags.testFlag(Qt::X11BypassWindowManagerHint)) {
        return;
    }
    switch (window.windowModality()) {
        case Qt::ApplicationModal: {
            // Only a dialog's transient hint reaches the window manager. A dialog that another
            // window than the main window opened (a box of the logon window, a box over a dialog)
            // is that window's: the window manager keeps it above its opener, also when the opener
            // is raised. Any other belongs to the program's window group, beside its tool windows
            // (a transient hint naming the group leader would make the window manager stack every
            // tool window above the dialog).
            handle->setFlags(withType(flags, Qt::Dialog));
            const QWidget* opener = openerOf(window);
            handle->setTransientParent(opener && opener != mainWindow ? opener->windowHandle() : group);
            // A dialog that a command opens after the user's last input (a second dialog after the
            // first one's "OK") would be placed below the active window by a window manager that
            // guards the focus: it is what the user must answer now, so it comes to the front.
            QPointer<QWidget> dialog(&window);
            QTimer::singleShot(0, &window, [dialog] {
                if (dialog && dialog->isVisible()) {
                    dialog->raise();
                    dialog->activateWindow();
                }
            });
            return;
        }
        case Qt::WindowModal:
            // Qt blocks the windows of its owner chain: the owner stays.
            handle->setFlags(flags);
            return;
        case Qt::NonModal:
            break;
    }
    handle->setFlags(type == Qt::Window ? withType(flags, Qt::Tool) : flags);
    const QWidget* opener = window.parentWidget() ? window.parentWidget()->window() : nullptr;
    QWindow* owner = nullptr;
    if (opener == nullptr || opener == mainWindow || listedWindow(window))
        owner = group ? group : (mainWindow ? mainWindow->windowHandle() : nullptr);
    else
        owner = opener->windowHandle();
    if (owner != nullptr)
        handle->setTransientParent(owner);
}

WindowStacking::WindowStacking(QWidget* mainWindow, std::unique_ptr<QWindow> group)
    : main_(mainWindow), group_(std::move(group)) {
    QCoreApplication::instance()->installEventFilter(this);
}

WindowStacking::WindowStacking(QWidget* mainWindow) : WindowStacking(mainWindow, makeProgramWindowGroup()) {}

WindowStacking::~WindowStacking() {
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->removeEventFilter(this);
    }
}

bool WindowStacking::eventFilter(QObject* object, QEvent* event) {
    // The show event comes after the native window is made and before it is mapped, which is when
    // the window manager reads the hints.
    if (event->type() == QEvent::Show && object->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(object);
        if (widget->isWindow()) {
            arrangeWindowStacking(*widget, main_, group_.get());
        }
    }
    return false;
}

}  // namespace foundation::dialogs
