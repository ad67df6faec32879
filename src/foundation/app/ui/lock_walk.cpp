#include "foundation/app/ui/lock_walk.h"

#include "foundation/app/lock_rule.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QToolButton>
#include <QVariant>
#include <QWidget>

#include <set>

namespace foundation::app::ui {
namespace {

constexpr const char* kHeldByLock = "heldByLock";
// Whether some command may be held: the release walks nothing while none is (the menu refreshes often).
bool g_someHeld = false;

// Buttons and actions that Qt's own widgets make for themselves (scroll arrows, clear buttons, a table's
// corner button) only move within or edit what is shown.
bool partOfAQtWidget(const QObject& command) {
    if (command.objectName().startsWith(QLatin1String("qt_")) ||
        command.objectName().startsWith(QLatin1String("_q_")))
        return true;
    const QObject* owner = command.parent();
    if (!owner)
        return false;
    for (const char* composite : {"QTabBar", "QLineEdit", "QAbstractSpinBox", "QComboBox", "QAbstractItemView",
                                  "QCalendarWidget", "QDockWidget"})
        if (owner->inherits(composite))
            return true;
    return false;
}

void addActions(const QList<QAction*>& actions, std::vector<QObject*>& out, std::set<QObject*>& seen);

void addAction(QAction* action, std::vector<QObject*>& out, std::set<QObject*>& seen) {
    if (action->isSeparator() || partOfAQtWidget(*action))
        return;
    if (QMenu* sub = action->menu()) {
        // A menu's title is no command; its entries are.
        addActions(sub->actions(), out, seen);
        return;
    }
    if (seen.insert(action).second)
        out.push_back(action);
}

void addActions(const QList<QAction*>& actions, std::vector<QObject*>& out, std::set<QObject*>& seen) {
    for (QAction* action : actions)
        addAction(action, out, seen);
}

// Which dialogs a walk goes into: the hold only those shown beside the windows; the release every one,
// as a dialog hidden since the hold still has its held commands.
enum class Dialogs { Shown, All };

// A dialog shown without a question that holds up the program: its commands stand beside the windows'.
// A modal one (the question of the moment) stays as it is.
bool walked(const QDialog& dialog, Dialogs dialogs) {
    return dialogs == Dialogs::All || (dialog.isVisible() && dialog.windowModality() == Qt::NonModal);
}

void walk(QObject& object, std::vector<QObject*>& out, std::set<QObject*>& seen, Dialogs dialogs) {
    for (QObject* child : object.children()) {
        if (auto* dialog = qobject_cast<QDialog*>(child); dialog && !walked(*dialog, dialogs))
            continue;
        if (auto* action = qobject_cast<QAction*>(child)) {
            addAction(action, out, seen);
            continue;
        }
        if (auto* widget = qobject_cast<QWidget*>(child)) {
            addActions(widget->actions(), out, seen);
            // A tool button that shows an action follows that action.
            auto* button = qobject_cast<QAbstractButton*>(widget);
            auto* tool = qobject_cast<QToolButton*>(widget);
            if (button && !partOfAQtWidget(*button) && !(tool && tool->defaultAction()))
                if (seen.insert(button).second)
                    out.push_back(button);
        }
        walk(*child, out, seen, dialogs);
    }
}

std::vector<QObject*> collect(QWidget& window, Dialogs dialogs) {
    std::vector<QObject*> out;
    if (auto* dialog = qobject_cast<QDialog*>(&window); dialog && !walked(*dialog, dialogs))
        return out;
    std::set<QObject*> seen;
    addActions(window.actions(), out, seen);
    walk(window, out, seen, dialogs);
    return out;
}

bool enabledByItself(const QObject& command) {
    if (const auto* action = qobject_cast<const QAction*>(&command))
        return action->isEnabled();
    // A button inside a disabled page is disabled by the page, not by itself.
    return !static_cast<const QWidget&>(command).testAttribute(Qt::WA_Disabled);
}

void setCommandEnabled(QObject& command, bool enabled) {
    if (auto* action = qobject_cast<QAction*>(&command))
        action->setEnabled(enabled);
    else
        static_cast<QWidget&>(command).setEnabled(enabled);
}

}  // namespace

std::vector<QWidget*> windowsUnderLock() {
    std::vector<QWidget*> windows;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMenu*>(window) || window->parentWidget())
            continue;
        windows.push_back(window);
    }
    return windows;
}

std::vector<QObject*> commandsOf(QWidget& window) {
    return collect(window, Dialogs::Shown);
}

void holdCommands(const std::vector<QWidget*>& windows) {
    for (QWidget* window : windows) {
        for (QObject* command : collect(*window, Dialogs::Shown)) {
            if (usableWhileLocked(*command) || !enabledByItself(*command))
                continue;
            command->setProperty(kHeldByLock, true);
            g_someHeld = true;
            setCommandEnabled(*command, false);
        }
    }
}

void releaseCommands(const std::vector<QWidget*>& windows) {
    if (!g_someHeld)
        return;
    g_someHeld = false;
    for (QWidget* window : windows) {
        for (QObject* command : collect(*window, Dialogs::All)) {
            if (!command->property(kHeldByLock).toBool())
                continue;
            command->setProperty(kHeldByLock, QVariant());
            setCommandEnabled(*command, true);
        }
    }
}

}  // namespace foundation::app::ui
