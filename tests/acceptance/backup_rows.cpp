/*
 * Drives the running program through measurements with the backup setting on and compares the
 * files it saved, byte for byte, with those in the module's backup folder. The rows share the
 * program's one BackupBus and stop at once if there is none. Since the module copies in a process
 * of its own, results are awaited with waitFor rather than read straight after an action. The
 * setting is on only around the measurements, and the row that opens the module's window ends by
 * running the single-part row.
 */
#include "backup_rows.h"

#include "backup_bus.h"
#include "foundation/settings/accessors.h"
#include "foundation/time/periods.h"
#include "foundation/time/rlm.h"
#include "mainwindow/documents/documents.h"
#include "mainwindow/ui/measuring_wiring.h"
#include "measuring/list/multi_line.h"
#include "program_rig.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace acceptance {

namespace {

// A missing file and an empty one look alike here, so comparing two results proves a copy only if
// the saved one is also checked not to be empty.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The numbered parts "<day>.N.VRG" of the day's part file in its folder.
QSet<QString> numberedPartsOf(const QString& dayPart) {
    // For "day.VRG" the pattern is "day.*.VRG": it finds "day.1.VRG" but not "day.VRG" itself,
    // which has no middle part.
    const QFileInfo day(dayPart);
    const QStringList names =
        QDir(day.absolutePath())
            .entryList({day.completeBaseName() + QStringLiteral(".*.") + day.suffix()}, QDir::Files);
    return QSet<QString>(names.begin(), names.end());
}

}  // namespace

void backsUpTheSavedPart() {
    BackupBus* bus = backupBus();
    ASSERT_NE(bus, nullptr) << "the program runs without the backup module's bus";
    EXPECT_TRUE(bus->moduleOnBus()) << "the program's start did not start the backup module";
    QAction* moduleCommand = entry(QStringLiteral("Backupmodul1"));
    ASSERT_NE(moduleCommand, nullptr);
    EXPECT_TRUE(moduleCommand->isEnabled()) << "the program did not reach the backup module";

    // Must stay on until the stop has returned, because the part to be copied is saved at the end
    // of the measurement.
    foundation::settings::writeSystemBackup(true);
    ASSERT_NO_FATAL_FAILURE(startFromTheToolBar("YES"));
    ASSERT_NO_FATAL_FAILURE(stopFromTheMenu());
    foundation::settings::writeSystemBackup(false);

    // Asked after the stop, so that it names the file the measurement was saved in.
    const QString part = mainwindow::ui::programDocuments()->name();
    ASSERT_TRUE(QFileInfo(part).isFile()) << part.toStdString();
    const QString copy = QDir(bus->backupFolder()).filePath(QFileInfo(part).fileName());
    const QByteArray saved = bytesOf(part);
    // The copy takes its name only when it is whole.
    EXPECT_TRUE(waitFor([&] { return QFileInfo(copy).isFile(); }))
        << "no copy of " << part.toStdString() << " in " << bus->backupFolder().toStdString();
    const QByteArray copied = bytesOf(copy);
    EXPECT_FALSE(saved.isEmpty());
    // Compared as a plain truth value, so a failure prints the two sizes and not the contents of
    // both files.
    EXPECT_TRUE(copied == saved) << "the backup (" << copied.size() << " bytes) differs from the saved part ("
                                 << saved.size() << " bytes)";
}

void everyKeptPartOfTheDayHasItsBackup() {
    BackupBus* bus = backupBus();
    ASSERT_NE(bus, nullptr) << "the program runs without the backup module's bus";
    ASSERT_TRUE(bus->moduleOnBus());
    // The call below takes both by reference; their values are not used here.
    std::int32_t from = 0;
    std::int32_t to = 0;
    const QString day = mainwindow::TDocuments::ErmittleDateiname(foundation::time::kPeriodDay,
                                                                  foundation::time::rlm().GMD(), from, to);
    // Numbered parts from earlier measurements of the same day are noted, so that only those added
    // by this row are counted later.
    const QSet<QString> keptBefore = numberedPartsOf(day);
    foundation::settings::writeSystemBackup(true);
    // The demo's limits raise alarms while it measures: acknowledged, they let the program end.
    const auto acknowledged = qScopeGuard(acknowledgeAllAlarms);
    for (int run = 1; run <= 4; ++run) {
        SCOPED_TRACE(run);
        ASSERT_NO_FATAL_FAILURE(startFromTheToolBar("NO"));  // a measurement of its own, nothing appended
        // The first cycle measures and switches to the day's part (the demo saves by day).
        ASSERT_TRUE(waitFor([&] {
            // The name alone would not do: from the second run on it may still be the day's from
            // the run before. The data shows that the new measurement has got going.
            return mainwindow::ui::programDocuments()->name() == day &&
                   measuring::list::MultiLine().HasDatas();
        })) << mainwindow::ui::programDocuments()->name().toStdString();
        ASSERT_NO_FATAL_FAILURE(stopFromTheMenu());
    }
    foundation::settings::writeSystemBackup(false);

    // Runs 2, 3 and 4 each keep the part of the run before, which makes at least three. If the
    // day's part existed already, the first run may keep that too, hence no exact count.
    const QSet<QString> kept = numberedPartsOf(day) - keptBefore;
    EXPECT_GE(kept.size(), 3) << "the later measurements kept no part of the ones before";
    QStringList parts = kept.values();
    // A set has no fixed order; sorting makes failures appear in the same order each time. The
    // day's current part has no number and is added separately.
    parts.sort();
    parts.append(QFileInfo(day).fileName());
    const QDir data = QFileInfo(day).absoluteDir();
    const QDir backup(bus->backupFolder());
    // Reads both files anew at each call, so it can be used for waiting as well as for the final
    // check. An empty or missing saved file counts as not copied.
    const auto copied = [&](const QString& name) {
        const QByteArray saved = bytesOf(data.filePath(name));
        return !saved.isEmpty() && bytesOf(backup.filePath(name)) == saved;
    };
    // The module copies one file per tick of its timer.
    waitFor([&] { return std::all_of(parts.begin(), parts.end(), copied); });
    // The result of the wait is not looked at; this loop checks each part again, so a failure
    // names the very files that lack their copy.
    for (const QString& name : parts)
        EXPECT_TRUE(copied(name)) << name.toStdString()
                                  << ": no copy equal to it in the backup folder, which holds "
                                  << backup.entryList(QDir::Files).join(' ').toStdString();
}

void opensTheModuleAndBacksUpTheSavedPart() {
    BackupBus* bus = backupBus();
    ASSERT_NE(bus, nullptr) << "the program runs without the backup module's bus";
    QAction* moduleCommand = entry(QStringLiteral("Backupmodul1"));
    ASSERT_NE(moduleCommand, nullptr);
    ASSERT_TRUE(moduleCommand->isEnabled()) << "Einstellungen > Backupmodul... is greyed";
    // Earlier calls stay in the monitor's log, so only a rise above this count shows that the
    // command below was answered.
    const int before = bus->showsAnswered();
    moduleCommand->trigger();
    // Not fatal: the backup is still tested if the window does not come up.
    EXPECT_TRUE(waitFor([&] { return bus->showsAnswered() > before; }))
        << "the module did not bring up its window";
    backsUpTheSavedPart();
}

}  // namespace acceptance
