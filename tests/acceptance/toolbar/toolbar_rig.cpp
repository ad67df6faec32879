// What the tool bar's rows share: the diagrams and the tool bar as the user meets them, a button or
// tool bar menu item pressed and the window it opens taken, the demo's Y/t diagram, a menu's choice.

#include "toolbar_rig.h"
#include "diagrams/kinds.h"
#include "diagrams/services.h"
#include "diagrams/ui/dia_basis.h"
#include "diagrams/ui/dia_speed_bar.h"
#include "diagrams/ui/multi_dia.h"
#include "foundation/controls/speed_buttons.h"
#include "diagrams/ui/yt_diag.h"
#include "mainwindow/ui/main_window.h"
#include "program_rig.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <utility>

namespace acceptance::toolbar_rows {

diagrams::ui::TMultiDia& multi() {
    return *mainWindow()->multiDia();
}

diagrams::ui::TDiaSpeedBar& bar() {
    return *mainWindow()->speedBar();
}

TDiaBasis* focused() {
    return multi().GetDia(multi().GetFocused());
}

// The focused diagram when it is a plain Y/t diagram.
TDiag* focusedYt() {
    TDiaBasis* d = focused();
    return d && d->Kennung() == diagrams::kind::kYt ? dynamic_cast<TDiag*>(d) : nullptr;
}

std::pair<std::int32_t, std::int32_t> timeWindow(const TDiag& d) {
    std::int32_t from = 0;
    std::int32_t to = 0;
    d.getAbzissen(from, to);
    return {from, to};
}

bool linesHoldSamples() {
    diagrams::DiagramLines* lines = diagrams::services().lines;
    return lines && lines->HasDatas();
}

QString shotOf(const Row& row) {
    return QStringLiteral("tool_") + QString::fromLatin1(row.entry);
}

// The tool bar button of that name, when the bar has one.
QAbstractButton* barButton(const char* name) {
    for (QAbstractButton* button : bar().buttons())
        if (button->objectName() == QLatin1String(name))
            return button;
    return nullptr;
}

// The row's tool bar button (clicked) or tool bar menu item (triggered), checked to be offered now;
// empty when it is not.
std::function<void()> pressOf(const Row& row) {
    entry(QStringLiteral("Neu"));  // the user's way to the bar; the bar follows the menu state
    bar().SetAllSelectable();
    if (QAbstractButton* button = barButton(row.entry)) {
        EXPECT_TRUE(button->isVisible()) << row.entry << " is hidden";
        EXPECT_TRUE(button->isEnabled()) << row.entry << " is disabled";
        if (!button->isVisible() || !button->isEnabled())
            return {};
        return [button] { button->click(); };
    }
    QAction* action = enabledEntry(row);
    if (!action)
        return {};
    return [action] { action->trigger(); };
}

// Runs `press` from the event loop and takes the window named `name` (object or class name) that
// it shows: screenshot, then `handle` or closed. The names of the windows shown instead on failure.
Opened pressAndTake(const std::function<void()>& press, const QString& name, const QString& shot,
                    const std::function<void(QWidget*)>& handle) {
    Opened opened;
    bool taken = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (taken)
            return;
        for (QWidget* w : QApplication::allWidgets()) {
            const QString className = QString::fromLatin1(w->metaObject()->className());
            if (!w->isVisible() || (w->objectName() != name && className != name))
                continue;
            taken = true;
            opened = {w->objectName(), className, true};
            screenshot(w->window() == mainWindow() ? w : w->window(), shot);
            if (handle)
                handle(w);
            else
                w->close();
            return;
        }
    });
    poll.start(10);
    QTimer::singleShot(0, press);
    waitFor([&] { return taken; }, 20000);
    poll.stop();
    if (!taken) {
        QStringList shown;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != mainWindow())
                shown << w->objectName() + QLatin1Char('(') + QLatin1String(w->metaObject()->className()) + ')';
        // Nothing is left waiting.
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
        ADD_FAILURE() << "no " << name.toStdString() << "; shown: " << shown.join(' ').toStdString();
    }
    waitFor([] { return QApplication::activeModalWidget() == nullptr; });
    return opened;
}

// The command opens the window named `name` (modal or not).
std::function<void(const Row&)> opens(const char* name) {
    return [name](const Row& row) {
        const std::function<void()> press = pressOf(row);
        if (!press)
            return;
        EXPECT_TRUE(pressAndTake(press, QString::fromLatin1(name), shotOf(row)).shown) << row.command;
    };
}



// A command that flips a flag; pressed twice, the flag is back.
std::function<void(const Row&)> toggles(std::function<bool()> flag) {
    return [flag](const Row& row) {
        for (int time = 0; time < 2; ++time) {
            const std::function<void()> press = pressOf(row);
            if (!press)
                return;
            const bool before = flag();
            press();
            EXPECT_TRUE(waitFor([&] { return flag() != before; }, 5000)) << row.command << " press " << time + 1;
        }
    };
}

// The focused Y/t diagram; when another has the focus, the first Y/t diagram gets it after a failure.
TDiag& demoYt() {
    if (TDiag* yt = focusedYt())
        return *yt;
    ADD_FAILURE() << "the demo's Y/t diagram is not focused";
    for (std::int16_t i = 0; i < multi().GetAnzahlDias(); ++i) {
        if (multi().GetDia(i)->Kennung() == diagrams::kind::kYt) {
            multi().SetFocused(i);
            return *focusedYt();
        }
    }
    std::abort();  // the rows cannot go on without it
}

// The entry chosen in the open menu with the keyboard (selected, Return), as the menu's own choice.
void chooseInMenu(QMenu& menu, QAction& item) {
    menu.setActiveAction(&item);
    QTest::keyClick(&menu, Qt::Key_Return);
}

}  // namespace acceptance::toolbar_rows
