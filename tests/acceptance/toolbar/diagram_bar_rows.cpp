// The tool bar's commands on the diagrams: new diagrams, their arrangement, the diagram list, the day
// change, measuring started and stopped, the hot keys' configuration.

#include "toolbar_rig.h"
#include "diagrams/toolbar_commands.h"
#include "diagrams/ui/dia_basis.h"
#include "diagrams/ui/dia_scroll.h"
#include "diagrams/ui/dia_speed_bar.h"
#include "diagrams/ui/multi_dia.h"
#include "foundation/app/global_notify.h"
#include "foundation/controls/speed_buttons.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/settings/ini.h"
#include "mainwindow/ui/main_window.h"
#include "program_rig.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace acceptance::toolbar_rows {

// ---- new diagrams --------------------------------------------------------------------------------

// A new-diagram button: one more diagram of that kind, shown and focused.
std::function<void(const Row&)> addsDiagram(std::int32_t kind) {
    return [kind](const Row& row) {
        const std::function<void()> press = pressOf(row);
        if (!press)
            return;
        const int before = multi().GetAnzahlDias();
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal->isVisible()) {
                screenshot(modal, shotOf(row) + QStringLiteral("_setup"));
                answerDiagramSetup(modal);
            }
        });
        answer.start(10);
        QTimer::singleShot(0, press);
        ASSERT_TRUE(waitFor([&] { return multi().GetAnzahlDias() == before + 1; })) << "no new diagram";
        answer.stop();
        waitFor([] { return QApplication::activeModalWidget() == nullptr; });
        TDiaBasis* added = multi().GetDia(std::int16_t(before));
        EXPECT_EQ(added->Kennung(), kind);
        EXPECT_TRUE(waitFor([&] { return added->isVisible(); }));
        EXPECT_EQ(focused(), added) << "the new diagram has the focus";
        screenshot(added, shotOf(row));
    };
}

// ---- tool bar commands on the diagrams -----------------------------------------------------------

std::vector<QRect> diagramPlaces() {
    std::vector<QRect> places;
    multi().Iterate([&places](TDiaBasis& d) { places.push_back(d.geometry()); });
    return places;
}

// "Anordnen": the visible diagrams side by side, none over another.
void tiles(const Row& row) {
    const std::function<void()> press = pressOf(row);
    if (!press)
        return;
    press();
    const std::vector<QRect> places = diagramPlaces();
    for (std::size_t i = 0; i < places.size(); ++i)
        for (std::size_t j = i + 1; j < places.size(); ++j)
            EXPECT_FALSE(places[i].adjusted(2, 2, -2, -2).intersects(places[j].adjusted(2, 2, -2, -2)))
                << "diagrams " << i << " and " << j << " overlap";
    screenshot(mainWindow()->diagramArea(), shotOf(row));
}

// "Überlappen": the diagrams lie over each other, each a step lower right.
void cascades(const Row& row) {
    const std::function<void()> press = pressOf(row);
    if (!press)
        return;
    press();
    // Each a step lower right of the one before, or back at the area's corner where the step leaves
    // the area: they all lie over the first.
    const std::vector<QRect> places = diagramPlaces();
    ASSERT_GT(places.size(), 1u);
    EXPECT_EQ(multi().arrangement(), diagrams::Arrangement::Cascaded);
    for (std::size_t i = 1; i < places.size(); ++i)
        EXPECT_TRUE(places[i].intersects(places[0])) << "diagram " << i << " lies apart";
    screenshot(mainWindow()->diagramArea(), shotOf(row));
}

// "Dia-Zoom auf Maximalgröße": the focused diagram fills the area; pressed again, it is back in its
// place.
void enlarges(const Row& row) {
    const std::function<void()> press = pressOf(row);
    if (!press)
        return;
    TDiaBasis* d = focused();
    ASSERT_NE(d, nullptr);
    const QRect place = d->geometry();
    const QSize area = mainWindow()->diagramArea()->viewport()->size();
    press();
    EXPECT_EQ(multi().arrangement(), diagrams::Arrangement::Enlarged);
    EXPECT_GE(d->width(), area.width() - 10) << "area " << area.width() << " x " << area.height();
    EXPECT_GE(d->height(), area.height() - 10);
    screenshot(mainWindow()->diagramArea(), shotOf(row));
    const std::function<void()> again = pressOf(row);
    if (!again)
        return;
    again();
    EXPECT_NE(multi().arrangement(), diagrams::Arrangement::Enlarged);
    EXPECT_EQ(d->geometry(), place);
}

// "Alle Diagramme verstecken", then "Alle Diagramme anzeigen".
std::function<void(const Row&)> showsAll(bool show) {
    return [show](const Row& row) {
        const std::function<void()> press = pressOf(row);
        if (!press)
            return;
        press();
        multi().Iterate([show](TDiaBasis& d) { EXPECT_EQ(d.isVisible(), show) << d.GetHbText().toStdString(); });
    };
}

// The diagram list's entry of a diagram (all hidden): it shows again, focused, and is checked.
void diagramListItem(const Row&) {
    entry(QStringLiteral("Diagrammlist"));
    QMenu* menu = bar().diagramListMenu();
    ASSERT_NE(menu, nullptr);
    TDiaBasis* first = multi().GetDia(0);
    ASSERT_FALSE(first->isVisible()) << "the row before hides every diagram";
    const auto itemOf = [menu, first]() -> QAction* {
        for (QAction* a : menu->actions())
            if (a->text() == first->GetHbText())
                return a;
        return nullptr;
    };
    QAction* item = itemOf();
    ASSERT_NE(item, nullptr) << "no entry " << first->GetHbText().toStdString();
    EXPECT_FALSE(item->isChecked());
    item->trigger();
    EXPECT_TRUE(waitFor([&] { return first->isVisible(); }, 5000)) << "the diagram stays hidden";
    EXPECT_EQ(multi().GetFocused(), 0);
    item = itemOf();
    EXPECT_TRUE(item && item->isChecked());
}

// "Tageswechsel": the menu item's check mark and the setting follow the flag.
void dayChange(const Row& row) {
    for (int time = 0; time < 2; ++time) {
        const std::function<void()> press = pressOf(row);
        if (!press)
            return;
        const bool before = multi().dayChange();
        press();
        EXPECT_NE(multi().dayChange(), before);
        EXPECT_EQ(entry(QString::fromLatin1(row.entry))->isChecked(), multi().dayChange());
        EXPECT_EQ(foundation::settings::ReadIniBoolean(QStringLiteral("MULTIDIAMANAGER"), QStringLiteral("DAYCHANGE"),
                                                    !multi().dayChange()),
                  multi().dayChange());
    }
}

// Measuring with the start button, ended with the stop button.
void stopButton(const Row& row) {
    QAbstractButton* start = bar().getSpeed(diagrams::toolbar::kTagStart);
    entry(QStringLiteral("Messungstarten"));
    ASSERT_TRUE(start && start->isEnabled());
    {
        // The lines hold samples: the new ones are appended.
        dialogs_test::BoxAnswerer append("YES");
        start->click();
        ASSERT_TRUE(waitFor([] { return foundation::app::GlobalNotify()->MessungLaeuft(); }));
    }
    const std::function<void()> press = pressOf(row);
    if (!press)
        return;
    dialogs_test::BoxAnswerer yes("YES");
    press();
    EXPECT_TRUE(waitFor([] { return !foundation::app::GlobalNotify()->MessungLaeuft(); }));
    EXPECT_TRUE(waitFor([] { return bar().getSpeed(diagrams::toolbar::kTagStop)->isChecked(); }, 5000))
        << "stop shows pressed";
}

// Hot keys are configured only in the installations that offer them ([Variant] DunmoreVariant).
void configuresHotKeys(const Row& row) {
    foundation::settings::WriteIniBoolean(QStringLiteral("Variant"), QStringLiteral("DunmoreVariant"), true);
    // Without X11 (offscreen) the dialog says first that system-wide keys are not available here.
    dialogs_test::BoxAnswerer notice("OK");
    opens("frmHotKeyConfiguration")(row);
    foundation::settings::WriteIniBoolean(QStringLiteral("Variant"), QStringLiteral("DunmoreVariant"), false);
}

}  // namespace acceptance::toolbar_rows
