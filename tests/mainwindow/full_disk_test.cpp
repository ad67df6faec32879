// Every writer of the program's files on a full disk (the process's file size limit stands in for
// it): a file that is replaced stays the old one, byte for byte, with no temporary file beside it,
// and the next write after the disk has room again replaces it whole; an appended file keeps no half
// row; the user is told once that saving fails and once that it works again.

#include "events/database/write_queue.h"
#include "events/store/event_file.h"
#include "foundation/app/watchdog_stamp.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/program_dir_fixture.h"
#include "foundation/util/qja_file_stream.h"
#include "foundation/util/save_monitor.h"
#include "measuring/text_log.h"
#include "reports/exports/export_definitions.h"
#include "support/full_disk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

struct Writer {
    const char* name;
    std::function<QString(const QString& folder)> file;
    // Writes the file with contents that depend on generation; exceptions are the writer's way to
    // fail and are caught by the test.
    std::function<void(const QString& folder, int generation)> write;
};

events::EventRecord recordOf(int generation) {
    events::EventRecord record;
    record.bytes()[0] = static_cast<std::uint8_t>(generation);
    return record;
}

QString inFolder(const char* name) {
    return QString::fromLatin1(name);
}

// The queue of database writes lives as long as the program; its file is named by the process.
events::database::WriteQueue& queueIn(const QString& folder) {
    static std::map<QString, std::unique_ptr<events::database::WriteQueue>> queues;
    auto& queue = queues[folder];
    if (!queue)
        queue = std::make_unique<events::database::WriteQueue>(folder);
    return *queue;
}

const reports::exports::DefinitionLines& noLines() {
    static const reports::exports::DefinitionLines lines;
    return lines;
}

const std::vector<Writer>& writers() {
    static const std::vector<Writer> table = {
        {"settings", [](const QString&) { return inFolder("VRG7.INI"); },
         [](const QString& folder, int generation) {
             foundation::settings::IniFile ini(folder + "VRG7.INI");
             ini.writeString("COMSETTINGS", "Com", "/dev/ttyS" + QString::number(generation));
             ini.writeString("ZYKLUS", "SAVE_ASPART", QString::number(generation));
         }},
        {"watch-dog stamp", [](const QString&) { return inFolder("WatchDog.txt"); },
         [](const QString&, int generation) {
             foundation::app::WriteWatchDogStamp(QStringLiteral("17.12.2026 00:%1:00").arg(generation, 2, 10, QChar('0')));
         }},
        {"document", [](const QString&) { return inFolder("Data.VRG"); },
         [](const QString& folder, int generation) {
             foundation::util::TQJAFileStream stream(folder + "Data.VRG", false, false);
             const QByteArray bytes(5000 + generation, char('a' + generation));
             stream.Write(bytes.constData(), bytes.size());
             stream.Commit();
         }},
        {"event file", [](const QString&) { return inFolder("Data.EVT"); },
         [](const QString& folder, int generation) {
             events::EventFileWriter writer(folder + "Data.EVT");
             for (int i = 0; i <= generation; ++i)
                 writer.write(recordOf(generation));
             writer.commit();
         }},
        {"event queue",
         [](const QString& folder) { return QFileInfo(queueIn(folder).filePath()).fileName(); },
         [](const QString& folder, int generation) { queueIn(folder).push(recordOf(generation)); }},
        {"export definition", [](const QString&) { return inFolder("Halle.EXP"); },
         [](const QString& folder, int generation) {
             reports::exports::TOneExpConf definition(folder, noLines());
             definition.SetName("Halle");
             definition.Add(generation);
             definition.SaveToFile();
         }},
    };
    return table;
}

class FullDiskTest : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        foundation::util::setSaveStateListener(
            [this](const foundation::util::SaveState& s) { states.push_back(s); });
    }
    void TearDown() override {
        foundation::util::setSaveStateListener({});
        ProgramDirTest::TearDown();
    }
    static void tryWrite(const Writer& w, const QString& folder, int generation) {
        try {
            w.write(folder, generation);
        } catch (const std::exception&) {
            // the writer's own report of the failure
        }
    }

    std::vector<foundation::util::SaveState> states;
};

TEST_F(FullDiskTest, EveryReplacedFileStaysWholeAndTheUserIsToldOnceEachWay) {
    QDir(folder()).mkpath(".");
    std::vector<QByteArray> before;
    for (const Writer& w : writers()) {
        w.write(folder(), 1);
        before.push_back(readFile(folder() + w.file(folder())));
        ASSERT_FALSE(before.back().isEmpty()) << w.name;
    }
    measuring::TextLogFile(folder()).LogfileAdd("a line that fits");
    const QByteArray logBefore = readFile(folder() + "Logfile.txt");
    const auto files = [this] { return QDir(folder()).entryList(QDir::Files | QDir::Hidden).join(' ').toStdString(); };
    const std::string filesBefore = files();
    {
        testsupport::FullDisk full;
        ASSERT_TRUE(full.ok());
        for (int cycle = 0; cycle < 3; ++cycle) {
            for (const Writer& w : writers())
                tryWrite(w, folder(), 2 + cycle);
            measuring::TextLogFile(folder()).LogfileAdd("a line that does not fit");
        }
    }
    for (std::size_t i = 0; i < writers().size(); ++i)
        EXPECT_EQ(readFile(folder() + writers()[i].file(folder())), before[i]) << writers()[i].name << " was cut";
    // No temporary file of a failed save stays behind.
    EXPECT_EQ(files(), filesBefore);
    EXPECT_EQ(readFile(folder() + "Logfile.txt"), logBefore);
    ASSERT_EQ(states.size(), 1u) << "the user is told once, however many writes fail";
    EXPECT_TRUE(states[0].failing);
    EXPECT_FALSE(states[0].reason.isEmpty());

    // Room again: the next write of each file replaces it whole, and the user hears so once.
    for (const Writer& w : writers()) {
        w.write(folder(), 9);
        EXPECT_NE(readFile(folder() + w.file(folder())), before[&w - writers().data()]) << w.name;
    }
    const foundation::settings::IniFile ini(folder() + "VRG7.INI");
    EXPECT_EQ(ini.readString("COMSETTINGS", "Com", {}), "/dev/ttyS9");
    EXPECT_EQ(ini.readString("ZYKLUS", "SAVE_ASPART", {}), "9");
    ASSERT_EQ(states.size(), 2u);
    EXPECT_FALSE(states[1].failing);
}

// The text log and the online export append; a line cut by the full disk is taken back whole, so the
// next line starts a line of its own.
TEST_F(FullDiskTest, TheTextLogKeepsNoHalfLine) {
    measuring::TextLogFile log(folder());
    log.LogfileAdd("first");
    const QByteArray first = readFile(folder() + "Logfile.txt");
    {
        testsupport::FullDisk full(rlim_t(first.size() + 6));
        ASSERT_TRUE(full.ok());
        log.LogfileAdd("17.16.12.2026 23:36:24;19.23 ;");
    }
    EXPECT_EQ(readFile(folder() + "Logfile.txt"), first);
    log.LogfileAdd("third");
    EXPECT_EQ(readFile(folder() + "Logfile.txt"), first + "third\r\n");
}

}  // namespace
