// The diagrams' pop-up menu on the demo's Y/t diagram, and the picture copied to the clipboard.

#include "toolbar_rig.h"
#include "diagrams/ui/dia_basis.h"
#include "diagrams/ui/multi_dia.h"
#include "diagrams/ui/yt_diag.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "program_rig.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMenu>

#include <gtest/gtest.h>

#include <functional>

namespace acceptance::toolbar_rows {

// A right click into the focused diagram's plot: the pop-up menu shows.
QMenu* openPopup(TDiaBasis& d) {
    auto* yt = dynamic_cast<TDiag*>(&d);
    const QPoint at = yt ? yt->plotRect().center() : d.rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, d.mapToGlobal(at));
    QApplication::sendEvent(&d, &event);
    QMenu* menu = multi().popupMenu();
    EXPECT_TRUE(menu && waitFor([menu] { return menu->isVisible(); }, 5000)) << "no pop-up menu";
    return menu && menu->isVisible() ? menu : nullptr;
}

// The row's pop-up item, clicked in the shown menu (the click runs later, from the event loop).
std::function<void()> popupPressOf(const Row& row, TDiaBasis& d) {
    QMenu* menu = openPopup(d);
    if (!menu)
        return {};
    QAction* item = menu->findChild<QAction*>(QString::fromLatin1(row.entry));
    if (!item) {
        for (QAction* a : menu->actions())
            if (a->objectName() == QLatin1String(row.entry))
                item = a;
    }
    EXPECT_NE(item, nullptr) << row.entry;
    EXPECT_TRUE(item && item->isEnabled() && item->isVisible()) << row.entry << " is not offered";
    if (!item || !item->isEnabled() || !item->isVisible()) {
        menu->close();
        return {};
    }
    screenshot(menu, QStringLiteral("popup_") + QString::fromLatin1(row.entry));
    return [menu, item] { chooseInMenu(*menu, *item); };
}

std::function<void(const Row&)> popupOpens(const char* name) {
    return [name](const Row& row) {
        const std::function<void()> press = popupPressOf(row, demoYt());
        if (!press)
            return;
        EXPECT_TRUE(pressAndTake(press, QString::fromLatin1(name), QStringLiteral("popup_opened_") +
                                                                       QString::fromLatin1(row.entry))
                        .shown)
            << row.command;
    };
}

// A pop-up item that flips a state of the diagram; chosen twice, the state is back.
std::function<void(const Row&)> popupToggles(std::function<bool(TDiag&)> flag) {
    return [flag](const Row& row) {
        TDiag& yt = demoYt();
        for (int time = 0; time < 2; ++time) {
            const bool before = flag(yt);
            const std::function<void()> press = popupPressOf(row, yt);
            if (!press)
                return;
            press();
            EXPECT_TRUE(waitFor([&] { return flag(yt) != before; }, 5000)) << row.command << ", choice " << time + 1;
        }
    };
}

// "Diagramm speichern unter...": the diagram alone goes into the file typed.
void popupSavesTheDiagram(const Row& row) {
    const std::function<void()> press = popupPressOf(row, demoYt());
    if (!press)
        return;
    const QString file = rig().folder() + QStringLiteral("/Diagramm.VRG");
    QFile::remove(file);
    const Opened opened = pressAndTake(press, QStringLiteral("QFileDialog"), QStringLiteral("popup_save"),
                                       [file](QWidget* w) {
                                           auto* dialog = qobject_cast<QFileDialog*>(w);
                                           dialogs_test::typeFileName(*dialog, file);
                                           QMetaObject::invokeMethod(dialog, "accept");
                                       });
    EXPECT_TRUE(opened.shown);
    EXPECT_TRUE(waitFor([&] { return QFileInfo(file).size() > 0; })) << "no file " << file.toStdString();
}

// "Kopieren in Zwischenablage": the diagram's picture is on the clipboard.
std::function<void(const Row&)> copiesThePicture(bool popup) {
    return [popup](const Row& row) {
        QApplication::clipboard()->clear();
        const std::function<void()> press = popup ? popupPressOf(row, demoYt()) : pressOf(row);
        if (!press)
            return;
        press();
        EXPECT_TRUE(waitFor([] { return !QApplication::clipboard()->image().isNull(); }, 5000))
            << "nothing on the clipboard";
    };
}

// "Statistik-Diagramm": a statistics diagram for the time window comes; chosen again, it goes.
void popupStatistics(const Row& row) {
    const int before = multi().GetAnzahlDias();
    const std::function<void()> press = popupPressOf(row, demoYt());
    if (!press)
        return;
    press();
    EXPECT_TRUE(waitFor([&] { return multi().GetAnzahlDias() == before + 1; }, 5000)) << "no statistics diagram";
    multi().SetFocused(0);
    const std::function<void()> again = popupPressOf(row, demoYt());
    if (!again)
        return;
    again();
    EXPECT_TRUE(waitFor([&] { return multi().GetAnzahlDias() == before; }, 5000)) << "the statistics diagram stays";
}

}  // namespace acceptance::toolbar_rows
