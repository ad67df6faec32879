#include "backup_rows.h"

#include "backup_bus.h"
#include "diagrams/toolbar_commands.h"
#include "diagrams/ui/dia_speed_bar.h"
#include "foundation/app/global_notify.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/settings/accessors.h"
#include "mainwindow/documents/documents.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/measuring_wiring.h"
#include "program_rig.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace acceptance {

namespace {

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

void backsUpTheSavedPart() {
    BackupBus* bus = backupBus();
    ASSERT_NE(bus, nullptr) << "the program runs without the backup module's bus";
    EXPECT_TRUE(bus->moduleOnBus()) << "the program's start did not start the backup module";
    QAction* moduleCommand = entry(QStringLiteral("Backupmodul1"));
    ASSERT_NE(moduleCommand, nullptr);
    EXPECT_TRUE(moduleCommand->isEnabled()) << "the program did not reach the backup module";

    foundation::settings::writeSystemBackup(true);
    QAbstractButton* start = mainWindow()->speedBar()->getSpeed(diagrams::toolbar::kTagStart);
    ASSERT_NE(start, nullptr);
    entry(QStringLiteral("Messungstarten"));  // the way to the button
    ASSERT_TRUE(start->isEnabled());
    start->click();
    ASSERT_TRUE(waitFor([] { return foundation::app::GlobalNotify()->MessungLaeuft(); }));
    QAction* stop = entry(QStringLiteral("Messungbeenden2"));
    ASSERT_TRUE(stop && stop->isEnabled());
    {
        dialogs_test::BoxAnswerer yes("YES");
        stop->trigger();
        EXPECT_TRUE(waitFor([] { return !foundation::app::GlobalNotify()->MessungLaeuft(); }));
    }
    foundation::settings::writeSystemBackup(false);

    const QString part = mainwindow::ui::programDocuments()->name();
    ASSERT_TRUE(QFileInfo(part).isFile()) << part.toStdString();
    const QString copy = QDir(bus->backupFolder()).filePath(QFileInfo(part).fileName());
    const QByteArray saved = bytesOf(part);
    // The copy takes its name only when it is whole.
    EXPECT_TRUE(waitFor([&] { return QFileInfo(copy).isFile(); }))
        << "no copy of " << part.toStdString() << " in " << bus->backupFolder().toStdString();
    const QByteArray copied = bytesOf(copy);
    EXPECT_FALSE(saved.isEmpty());
    EXPECT_TRUE(copied == saved) << "the backup (" << copied.size() << " bytes) differs from the saved part ("
                                 << saved.size() << " bytes)";
}

void opensTheModuleAndBacksUpTheSavedPart() {
    BackupBus* bus = backupBus();
    ASSERT_NE(bus, nullptr) << "the program runs without the backup module's bus";
    QAction* moduleCommand = entry(QStringLiteral("Backupmodul1"));
    ASSERT_NE(moduleCommand, nullptr);
    ASSERT_TRUE(moduleCommand->isEnabled()) << "Einstellungen > Backupmodul... is greyed";
    const int before = bus->showsAnswered();
    moduleCommand->trigger();
    EXPECT_TRUE(waitFor([&] { return bus->showsAnswered() > before; }))
        << "the module did not bring up its window";
    backsUpTheSavedPart();
}

}  // namespace acceptance
