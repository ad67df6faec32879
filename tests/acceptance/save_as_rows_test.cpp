// "Datei > Speichern unter" while the demo measures into its day files with unacknowledged alarms: the
// saved document's event file holds every event it had, the alarms not yet acknowledged among them;
// the day's part files and online export are not renamed as if a new measurement had begun; the
// window's title names the document the window holds, first the saved one and, after the next part
// save of the running measurement, the day's part again.

#include "acceptance_row.h"
#include "diagrams/toolbar_commands.h"
#include "diagrams/ui/dia_speed_bar.h"
#include "events/alarms/ui/alert_message.h"
#include "events/store/event_file.h"
#include "events/store/event_file_facade.h"
#include "events/store/stored_event.h"
#include "foundation/app/global_notify.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/settings/folders.h"
#include "foundation/time/periods.h"
#include "foundation/time/rlm.h"
#include "mainwindow/documents/documents.h"
#include "mainwindow/measurement/online_export.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/measuring_wiring.h"
#include "program_rig.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace acceptance {
// Named, not anonymous: the acceptance files are compiled as one unit.
namespace save_as_rows {

QString documentName() {
    return mainwindow::ui::programDocuments()->name();
}

QString eventFileOf(const QString& document) {
    const QFileInfo info(document);
    return QDir(info.path()).filePath(info.completeBaseName() + QStringLiteral(".EVT"));
}

// The data and export folders' files, to see that nothing was renamed.
QSet<QString> filesOf(const QString& folder) {
    const QStringList names = QDir(folder).entryList(QDir::Files);
    return QSet<QString>(names.begin(), names.end());
}

// The unacknowledged alarms of an event file, by handle.
QSet<std::int32_t> unacknowledgedIn(const QString& file) {
    QSet<std::int32_t> handles;
    events::EventFileContent content = events::readEventFile(file, 100000);
    for (const auto& event : content.records) {
        if (event->isUnacknowledged())
            handles.insert(event->handle());
    }
    return handles;
}

// The online export of the day gets one row per cycle: its growth counts the cycles.
int exportRows() {
    QFile f(mainwindow::OnlineTextExport::targetOf(documentName()));
    return f.open(QIODevice::ReadOnly) ? int(f.readAll().count('\n')) : 0;
}

void savedWhileMeasuringWithOpenAlarms(const Row& row) {
    QAction* saveAs = enabledEntry(row);
    if (!saveAs)
        return;
    rig().setSimulatorFaults(
        R"({"faults": [{"command": "?N", "canId": 1, "action": "shift", "words": 400}]})");
    QAbstractButton* start = mainWindow()->speedBar()->getSpeed(diagrams::toolbar::kTagStart);
    ASSERT_NE(start, nullptr);
    {
        dialogs_test::BoxAnswerer append("YES");  // the lines hold the samples of the rows before
        start->click();
        ASSERT_TRUE(waitFor([] { return foundation::app::GlobalNotify()->MessungLaeuft(); }));
    }
    events::tEventFile* store = events::eventFile();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(waitFor([&] { return store->GetUnquitCount() >= 2 && !shownAlarmWindows().empty(); }))
        << "no open alarms";
    // The first cycle after the start switched to the day's part file (the demo saves by day).
    std::int32_t from = 0;
    std::int32_t to = 0;
    const QString day = mainwindow::TDocuments::ErmittleDateiname(foundation::time::kPeriodDay,
                                                                  foundation::time::rlm().GMD(), from, to);
    ASSERT_TRUE(waitFor([&] { return documentName() == day; })) << documentName().toStdString();
    const QString dataFolder = QFileInfo(day).absolutePath();
    const QString exportFolder = foundation::settings::welcherPfad(3, false);
    const QSet<QString> dataBefore = filesOf(dataFolder);
    const QSet<QString> exportsBefore = filesOf(exportFolder);

    // The alarms open when the document is saved: its event file must hold them.
    QSet<std::int32_t> open;
    QStringList lines;
    store->FillStringsWithUnquit(lines, false);
    for (const QString& line : lines)
        open.insert(line.section(QLatin1Char('\t'), 0, 0).toInt());
    ASSERT_FALSE(open.isEmpty());

    const QString saved = QDir(dataFolder).filePath(QStringLiteral("Walk1.VRG"));
    mainWindow()->raise();
    mainWindow()->activateWindow();
    const Opened dialog = openModal(saveAs, QStringLiteral("save_as_while_measuring"), [&](QWidget* modal) {
        auto* files = qobject_cast<QFileDialog*>(modal);
        if (!files) {
            modal->close();
            return;
        }
        dialogs_test::typeFileName(*files, saved);
        QMetaObject::invokeMethod(files, "accept");
    });
    ASSERT_EQ(dialog.className, "QFileDialog");
    ASSERT_TRUE(QFileInfo(saved).isFile());

    // Two more cycles of the running measurement, each saving the day's part.
    const int rows = exportRows();
    EXPECT_TRUE(waitFor([&] { return exportRows() >= rows + 2; })) << "the measurement stopped saving";
    const QSet<std::int32_t> inSaved = unacknowledgedIn(eventFileOf(saved));
    for (std::int32_t handle : open)
        EXPECT_TRUE(inSaved.contains(handle)) << "alarm " << handle << " is missing in Walk1.EVT";
    EXPECT_EQ(documentName().toStdString(), day.toStdString()) << "the measurement goes on in the day's part";
    // The title names the document the window holds.
    EXPECT_TRUE(waitFor([&] {
        return mainWindow()->windowTitle().contains(QFileInfo(documentName()).fileName());
    })) << mainWindow()->windowTitle().toStdString();
    // Nothing was renamed: every file of the data and export folders is still there, and the day's part
    // and export are still written under their names.
    EXPECT_TRUE((dataBefore - filesOf(dataFolder)).isEmpty())
        << QStringList((dataBefore - filesOf(dataFolder)).values()).join(' ').toStdString();
    EXPECT_TRUE((exportsBefore - filesOf(exportFolder)).isEmpty())
        << QStringList((exportsBefore - filesOf(exportFolder)).values()).join(' ').toStdString();
    for (const QString& name : filesOf(dataFolder) - dataBefore)
        EXPECT_TRUE(name.startsWith(QStringLiteral("Walk1."), Qt::CaseInsensitive)) << name.toStdString();
    screenshot(mainWindow(), QStringLiteral("save_as_while_measuring_title"));

    rig().setSimulatorFaults(R"({"faults": []})");
    QAction* stop = entry(QStringLiteral("Messungbeenden2"));
    ASSERT_TRUE(stop && stop->isEnabled());
    {
        dialogs_test::BoxAnswerer yes("YES");
        stop->trigger();
        ASSERT_TRUE(waitFor([] { return !foundation::app::GlobalNotify()->MessungLaeuft(); }));
    }
    // Acknowledged, every one of them, so that the rows after meet no alarm window.
    acknowledgeAllAlarms();
}

}  // namespace save_as_rows

std::vector<Row> saveAsRows() {
    using namespace save_as_rows;
    return {
        {"Datei > Speichern unter... Walk1.VRG while measuring into day files with open alarms",
         "Speichernunter", "measuring with part saving by day, unacknowledged alarms",
         savedWhileMeasuringWithOpenAlarms},
    };
}

}  // namespace acceptance
