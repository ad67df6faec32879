// Rows of programming a logger from the system-table editor: "Einstellungen > Messaufbau...",
// "Bearbeiten" on the demo's table, "Bearbeiten" on its two-channel logger, the storage rate of
// channel 1 one step up, "Programmieren". The simulated logger must then hold the new rate, read back
// through the program's engine; with the port missing the user reads one message, nothing is
// written, and the dialog programs once the port is back. While a measurement runs (the menu entry
// is disabled then) the program's own editor is opened directly on the demo's table.

#include "acceptance_row.h"
#include "diagrams/toolbar_commands.h"
#include "diagrams/ui/dia_speed_bar.h"
#include "foundation/app/global_notify.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/settings/ini.h"
#include "logger/images/ixon200.h"
#include "logger/protocol/image_blocks.h"
#include "logger/protocol/transfer.h"
#include "logger/tables/ixon_array.h"
#include "logger/tables/network_services.h"
#include "logger/tables/systemtabelle.h"
#include "logger/tables/ui/system_editor.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/system_editor_wiring.h"
#include "program_rig.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QListWidget>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace acceptance {
namespace {

constexpr std::int32_t kLogger = 1;  // the demo's two-channel logger

// The table that holds the logger.
std::int32_t tableOfLogger() {
    logger::tables::TSystemtabelle& tables = logger::tables::SystemTables();
    for (int i = 0; i < tables.GetCount(); ++i) {
        const std::int32_t handle = tables.GetHandle(i);
        if (const auto network = tables.getIxonArray(handle); network && network->FindCanID(kLogger) >= 0)
            return handle;
    }
    return -1;
}

std::uint32_t storedRate() {
    const auto image = logger::tables::SystemTables().getEEPromData(kLogger);
    return image ? image->getKanal(1)->getSpeicherRate() : 0;
}

// The storage rate of channel 1 as the simulated logger holds it, read through the program's engine
// (on the measurement's connection while one runs, otherwise on one opened for the read).
std::optional<std::uint32_t> deviceRate() {
    const auto network = logger::tables::SystemTables().getIxonArray(tableOfLogger());
    const auto stored = logger::tables::SystemTables().getEEPromData(kLogger);
    if (!network || !stored)
        return std::nullopt;
    logger::protocol::TTransfer& engine = logger::tables::networkEngine();
    const bool measuring = foundation::app::GlobalNotify()->MessungLaeuft();
    if (!measuring && !network->OpenCom()) {
        network->CloseCom();
        return std::nullopt;
    }
    engine.blockBuffer().clear();
    std::optional<std::uint32_t> rate;
    if (engine.IxonQueryE2(kLogger, stored->GetIxonTyp())) {
        if (const auto back = logger::protocol::unpackImage(stored->kind(), engine.blockBuffer()))
            rate = back->getKanal(1)->getSpeicherRate();
    }
    if (!measuring)
        network->CloseCom();
    return rate;
}

std::size_t announcements() {
    return ixonsim::framesOf(rig().simulatorLog(), true, QStringLiteral("%E")).size();
}

// In the system-table editor: the logger's row selected, "Bearbeiten".
void editTheLogger(QWidget* editor) {
    auto* list = editor->findChild<QListWidget*>(QStringLiteral("lbIxonList"));
    ASSERT_NE(list, nullptr);
    // The list shows the network's devices in its order.
    const auto network = logger::tables::SystemTables().getIxonArray(tableOfLogger());
    ASSERT_TRUE(network);
    const int row = network->FindCanID(kLogger);
    ASSERT_TRUE(row >= 0 && row < list->count());
    list->setCurrentRow(row);
    clickButton(editor, "btnEdit");
}

// In the device dialog: the storage rate of channel 1 one step up.
void raiseTheStorageRate(QWidget* dialog) {
    auto* up = dialog->findChild<QAbstractButton*>(QStringLiteral("btnSpeicherUp"));
    ASSERT_TRUE(up && up->isEnabled());
    up->click();
}

// How the device dialog was left.
struct Programming {
    std::uint32_t rateBefore = 0;
    int dialogs = 0;
    int boxes = 0;
    QStringList texts;
};

// The dialog's storage rate raised and programmed, then the dialog closed (a question about unsent
// changes answered No). With missingPort the port is gone for the first "Programmieren" and back for
// a second one.
void programInTheDialog(QWidget* dialog, Programming& p, bool missingPort) {
    screenshot(dialog, QStringLiteral("device_programming_dialog"));
    raiseTheStorageRate(dialog);
    if (missingPort) {
        const QString port = foundation::settings::ReadIniString("COMSETTINGS", "Com", {});
        foundation::settings::WriteIniString("COMSETTINGS", "Com",
                                             rig().folder() + QStringLiteral("/no-such-tty"));
        {
            const std::size_t before = announcements();
            dialogs_test::BoxAnswerer ok(QStringList{QStringLiteral("OK"), QStringLiteral("YES")});
            clickButton(dialog, "BitBtn3");
            p.boxes = ok.count();
            p.texts = ok.texts();
            EXPECT_EQ(announcements(), before) << "nothing is sent without the port";
            EXPECT_EQ(storedRate(), p.rateBefore);
        }
        foundation::settings::WriteIniString("COMSETTINGS", "Com", port);
    }
    {
        dialogs_test::BoxAnswerer yes("YES");  // the CAN display question, where the network has displays
        clickButton(dialog, "BitBtn3");
    }
    dialogs_test::BoxAnswerer no("NO");
    clickButton(dialog, "BitBtn1");
}

// Opens the editor on the logger's table: through the menu, or, while measuring, directly.
void throughTheEditor(const Row& row, Programming& p, bool missingPort) {
    p.rateBefore = storedRate();
    ModalAnswer dialog("frmIxonConfig", [&](QWidget* window) {
        ++p.dialogs;
        programInTheDialog(window, p, missingPort);
    });
    ModalAnswer editor("frmSystem", [](QWidget* window) {
        editTheLogger(window);
        window->close();
    });
    if (foundation::app::GlobalNotify()->MessungLaeuft()) {
        logger::tables::ui::TfrmSystem window(logger::tables::SystemTables(), logger::protocol::Trans(),
                                              mainwindow::ui::programSystemEditorHooks(), mainWindow());
        window.setTableHandle(tableOfLogger());
        window.exec();
    } else {
        QAction* action = enabledEntry(row);
        if (!action)
            return;
        openModal(action, QStringLiteral("device_programming_tables"), [](QWidget* list) {
            clickButton(list, "btnEdit");
            list->close();
        });
    }
    EXPECT_EQ(editor.count(), 1);
    EXPECT_EQ(p.dialogs, 1);
}

void checkProgrammed(const Programming& p) {
    const std::uint32_t rate = storedRate();
    EXPECT_NE(rate, p.rateBefore) << "the rate was not taken over";
    EXPECT_EQ(deviceRate(), rate) << "the logger does not hold the new rate";
}

void programsTheStorageRate(const Row& row) {
    Programming p;
    const std::size_t before = announcements();
    throughTheEditor(row, p, false);
    EXPECT_GT(announcements(), before);
    checkProgrammed(p);
}

void saysTheMissingPortOnce(const Row& row) {
    Programming p;
    throughTheEditor(row, p, true);
    // The demo's CAN display shows this logger's channels: its question comes first (answered Yes)
    // and is no message about the port, which is named once.
    const int displayQuestions =
        int(p.texts.filter(QStringLiteral("CAN-Displays zeigen Kanäle dieses Geräts")).size());
    EXPECT_EQ(p.boxes - displayQuestions, 1) << p.texts.join(QStringLiteral(" | ")).toStdString();
    for (const QString& text : p.texts)
        EXPECT_FALSE(text.contains(QStringLiteral("nicht angenommen"))) << text.toStdString();
    checkProgrammed(p);
}

void programsWhileMeasuring(const Row& row) {
    QAbstractButton* start = mainWindow()->speedBar()->getSpeed(diagrams::toolbar::kTagStart);
    entry(QString::fromLatin1(row.entry));  // the way to the button
    ASSERT_TRUE(start && start->isEnabled());
    {
        // Lines that hold samples of an earlier measurement of the day are continued.
        dialogs_test::BoxAnswerer append("YES");
        start->click();
        ASSERT_TRUE(waitFor([] { return foundation::app::GlobalNotify()->MessungLaeuft(); }));
    }
    Programming p;
    throughTheEditor(row, p, false);
    checkProgrammed(p);
    // The measurement goes on asking the logger.
    const std::size_t queries = ixonsim::framesOf(rig().simulatorLog(), true, QStringLiteral("?N")).size();
    EXPECT_TRUE(waitFor([&] {
        return ixonsim::framesOf(rig().simulatorLog(), true, QStringLiteral("?N")).size() > queries + 2;
    }));
    EXPECT_TRUE(foundation::app::GlobalNotify()->MessungLaeuft());
    QAction* stop = entry(QStringLiteral("Messungbeenden2"));
    ASSERT_TRUE(stop && stop->isEnabled());
    dialogs_test::BoxAnswerer yes("YES");
    stop->trigger();
    EXPECT_TRUE(waitFor([] { return !foundation::app::GlobalNotify()->MessungLaeuft(); }));
}

}  // namespace

std::vector<Row> deviceProgrammingRows() {
    return {
        {"Einstellungen > Messaufbau..., Bearbeiten, Bearbeiten on the logger, storage rate up, "
         "Programmieren",
         "MeAufbau1", "not measuring", programsTheStorageRate},
        {"the same with the serial port missing for the first Programmieren", "MeAufbau1", "not measuring",
         saysTheMissingPortOnce},
        {"tool bar: Start, then the system-table editor's Bearbeiten on the logger, Programmieren",
         "Messungstarten", "channels switched on", programsWhileMeasuring},
    };
}

}  // namespace acceptance
