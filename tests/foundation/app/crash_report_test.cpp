/*
 * Exercises crash reporting at three levels: the time text that names a report, the zip routine
 * that packs it, and whole reports written either by a direct call or by a probe process that
 * really crashes. The tests work in the fixture's program folder, where an INI file's RUNERROR
 * section decides whether a report is created and zipped, and the results land in its RunErrors
 * subfolder. Zipped reports are read back through zipEntries, so their names and contents are
 * compared with what went in. RunErrors is cleared before each case that expects one report or
 * none.
 */
#include "foundation/app/crash_report.h"

#include "foundation/app/probe_process_support.h"
#include "foundation/app/zip_file.h"
#include "foundation/settings/program_dir_fixture.h"
#include "foundation/settings/program_folder.h"
#include "platform/qt_test_app.h"
#include "support/test_paths_qt.h"

#include <QDir>
#include <QRegularExpression>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <csignal>
#include <map>

#include <zip.h>

namespace foundation::app {
namespace {

// The entries of a zip archive by name, read back with the library's reader.
std::map<QString, QByteArray> zipEntries(const QString& archive) {
    std::map<QString, QByteArray> entries;
    int code = 0;
    zip_t* zip = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &code);
    if (!zip) {
        // An archive that can't be opened gives an empty map, so a caller's check on the number of
        // entries fails.
        return entries;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(zip, i, 0, &stat);
        QByteArray bytes(static_cast<qsizetype>(stat.size), '\0');
        zip_file_t* file = zip_fopen_index(zip, i, 0);
        zip_fread(file, bytes.data(), stat.size);
        zip_fclose(file);
        // The name in stat belongs to the open archive, so it is copied into the map before
        // zip_close.
        entries[QString::fromUtf8(stat.name)] = bytes;
    }
    zip_close(zip);
    return entries;
}

// Accepts both endings and two or three digits of milliseconds, so 2024_03_05_14_07_09_05.err and
// 2024_03_05_14_07_09_123.zip both match. The anchors rule out extra text around the name.
const QRegularExpression kReportName(
    QStringLiteral(R"(^\d{4}_\d\d_\d\d_\d\d_\d\d_\d\d_\d{2,3}\.(err|zip)$)"));

TEST(CrashReportName, IsTheLocalTimeWithMillisecondsOfAtLeastTwoDigits) {
    // Milliseconds are padded to two digits, not three: 5 becomes 05, 0 becomes 00, 10 stays 10
    // and 123 stays 123. Names within one second therefore don't sort strictly by time, since 123
    // comes before 99 as text.
    struct Case {
        QDateTime time;
        QString text;
    } cases[] = {
        {QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 5)), "2024_03_05_14_07_09_05"},
        {QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 123)), "2024_03_05_14_07_09_123"},
        {QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 0)), "2024_03_05_14_07_09_00"},
        {QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59, 999)), "1999_12_31_23_59_59_999"},
        {QDateTime(QDate(2128, 1, 1), QTime(0, 0, 0, 10)), "2128_01_01_00_00_00_10"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(crashTimeText(c.time), c.text);
    }
    // The current time can't be predicted, so only its shape is tested; the ending is added
    // because the pattern demands one.
    EXPECT_TRUE(kReportName.match(ReturnNowString() + ".err").hasMatch()) << ReturnNowString().toStdString();
}

using ZipFile = ProgramDirTest;

TEST_F(ZipFile, StoresEachFileUnderItsBareNameAndKeepsTheOtherEntriesOfAnArchive) {
    QDir(folder()).mkpath("a/b");
    writeFile(folder() + "a/b/one.err", "first report");
    // The length is given explicitly because the data starts with a zero byte, which would
    // otherwise end the string at once.
    writeFile(folder() + "two.txt", QByteArray("\x00\x01\xff", 3));
    const QString archive = folder() + "reports.zip";
    EXPECT_EQ(DoZipFile({folder() + "a/b/one.err"}, archive), archive);
    writeFile(folder() + "a/b/one.err", "first report, again");
    // The archive already holds one.err from the first call, so this call has to replace that
    // entry and add two.txt, which leaves two entries rather than three.
    DoZipFile({folder() + "a/b/one.err", folder() + "two.txt"}, archive);

    const auto entries = zipEntries(archive);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries.at("one.err"), "first report, again");
    EXPECT_EQ(entries.at("two.txt"), QByteArray("\x00\x01\xff", 3));
}

TEST_F(ZipFile, AFileThatCannotBeReadRaisesAndLeavesTheArchiveAsItWas) {
    writeFile(folder() + "one.err", "report");
    const QString archive = folder() + "reports.zip";
    DoZipFile({folder() + "one.err"}, archive);
    const QByteArray before = readFile(archive);

    // The readable file comes first in the list, so the unchanged bytes below show that a failure
    // on a later file discards the whole call, not just that file.
    EXPECT_THROW(DoZipFile({folder() + "one.err", folder() + "missing.err"}, archive), ZipError);
    EXPECT_EQ(readFile(archive), before);
    // A directory at the archive's path makes opening or writing the archive fail even though the
    // input is readable.
    QDir(folder()).mkdir("folder.zip");
    EXPECT_THROW(DoZipFile({folder() + "one.err"}, folder() + "folder.zip"), ZipError);
}

using CrashReportWriter = ProgramDirTest;

TEST_F(CrashReportWriter, FollowsTheCreateAndZipSettings) {
    // The empty INI shows the defaults, create and zip both on. With CREATE=0 the value of ZIPIT
    // makes no difference.
    struct Case {
        const char* ini;
        const char* kept;  // "zip", "err" or "" (nothing written)
    } cases[] = {
        {"", "zip"},
        {"[RUNERROR]\nCREATE=1\nZIPIT=1\n", "zip"},
        {"[RUNERROR]\nCREATE=1\nZIPIT=0\n", "err"},
        {"[RUNERROR]\nCREATE=0\nZIPIT=1\n", ""},
        {"[RUNERROR]\nCREATE=0\nZIPIT=0\n", ""},
    };
    for (const Case& c : cases) {
        // Starting without the folder lets the cases with CREATE=0 also prove that it isn't
        // created needlessly.
        QDir(folder() + "RunErrors").removeRecursively();
        writeFile(settings::returnIniFile(), c.ini);
        const QString written = WriteCrashReport("Exception: EAccessViolation\nStack:\n");
        const QStringList files = QDir(folder() + "RunErrors").entryList(QDir::Files);
        SCOPED_TRACE(c.ini);
        if (QByteArray(c.kept).isEmpty()) {
            EXPECT_TRUE(written.isEmpty());
            EXPECT_FALSE(QFileInfo::exists(folder() + "RunErrors"));
            continue;
        }
        ASSERT_EQ(files.size(), 1);
        EXPECT_EQ(written, folder() + "RunErrors/" + files[0]);
        EXPECT_TRUE(files[0].endsWith(QLatin1Char('.') + c.kept));
        EXPECT_TRUE(kReportName.match(files[0]).hasMatch()) << files[0].toStdString();
        if (QByteArray(c.kept) == "zip") {
            const auto entries = zipEntries(written);
            ASSERT_EQ(entries.size(), 1u);
            // Only the last extension differs between archive and entry:
            // 2024_03_05_14_07_09_05.zip holds 2024_03_05_14_07_09_05.err.
            EXPECT_EQ(entries.begin()->first, QFileInfo(written).completeBaseName() + ".err");
            EXPECT_EQ(entries.begin()->second, "Exception: EAccessViolation\nStack:\n");
        } else {
            EXPECT_EQ(readFile(written), "Exception: EAccessViolation\nStack:\n");
        }
    }
}

TEST_F(CrashReportWriter, TheZipHelperKeepsTheReportWhenPackingFails) {
    QDir(folder()).mkpath("RunErrors/2024_03_05_14_07_09_05.zip");  // in the way of the archive
    const QString err = folder() + "RunErrors/2024_03_05_14_07_09_05.err";
    writeFile(err, "report");
    // argv takes writable char pointers, so these byte arrays own the text and must outlive both
    // helper calls. The count passed is 3, without the closing null pointer.
    QByteArray program("VRG7"), zipSwitch(kCrashZipSwitch), file = QFile::encodeName(err);
    char* argv[] = {program.data(), zipSwitch.data(), file.data(), nullptr};
    EXPECT_EQ(runCrashZipHelper(3, argv), 1);
    EXPECT_EQ(readFile(err), "report");

    QDir(folder() + "RunErrors/2024_03_05_14_07_09_05.zip").removeRecursively();
    EXPECT_EQ(runCrashZipHelper(3, argv), 0);
    // The plain report is deleted only once it is in the archive; the failed run above returned 1
    // and kept it.
    EXPECT_FALSE(QFileInfo::exists(err));
    EXPECT_EQ(zipEntries(folder() + "RunErrors/2024_03_05_14_07_09_05.zip").at("2024_03_05_14_07_09_05.err"),
              "report");

    // Any other command line is the program's own.
    char* plain[] = {program.data(), file.data(), nullptr};
    EXPECT_EQ(runCrashZipHelper(2, plain), std::nullopt);
}

// Lets a separate probe process crash, since a real signal would end the test program itself, and
// then inspects the signal and the report left in the program folder.
class CrashingChild : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        testsupport::coreApp();
    }
    // Runs the probe, which crashes as told; the signal it died of.
    int crashProbe(const QString& how, const QString& ini, const QStringList& environment = {}) {
        // The settings must be in place before the probe starts; VRG_PROGRAM_DIR points it at this
        // folder.
        writeFile(folder() + "appsvc_probe.INI", ini.toUtf8());
        auto probe =
            appsvc_test::startProbe({"crash", how}, QStringList{"VRG_PROGRAM_DIR=" + folder()} + environment);
        if (!probe) {
            // No signal has the number -1, so a probe that didn't start can't pass for an expected
            // crash.
            return -1;
        }
        // Only in this mode is a line read from the probe: the address it is about to fault on,
        // kept for comparison with the report.
        if (how == "segv") {
            faultAddress_ = appsvc_test::readProbeLine(*probe);
        }
        probe->waitForFinished(60000);
        // On Unix, QProcess gives the signal number as the exit code of a crashed process. An
        // ordinary exit yields 0 whatever its code.
        return probe->exitStatus() == QProcess::CrashExit ? probe->exitCode() : 0;
    }
    QStringList reports() const { return QDir(folder() + "RunErrors").entryList(QDir::Files, QDir::Name); }
    // The text of the one report, from the .err or from inside the .zip.
    QString reportText() const {
        const QStringList files = reports();
        // No report, or more than one, gives an empty text, which fails the caller's content
        // checks.
        if (files.size() != 1) {
            return {};
        }
        const QString path = folder() + "RunErrors/" + files[0];
        if (files[0].endsWith(".err")) {
            return QString::fromUtf8(readFile(path));
        }
        const auto entries = zipEntries(path);
        if (entries.size() != 1 || entries.begin()->first != QFileInfo(path).completeBaseName() + ".err") {
            return {};
        }
        return QString::fromUtf8(entries.begin()->second);
    }

    QString faultAddress_;
};

TEST_F(CrashingChild, LeavesAReportAsTheSettingsAsk) {
    struct Case {
        QString how;
        int signal;
        QString ini;
        QString kept;
    } cases[] = {
        {"throw", SIGABRT, "", "zip"},
        {"segv", SIGSEGV, "", "zip"},
        {"throw", SIGABRT, "[RUNERROR]\nZIPIT=0\n", "err"},
        {"segv", SIGSEGV, "[RUNERROR]\nZIPIT=0\n", "err"},
        {"throw", SIGABRT, "[RUNERROR]\nCREATE=0\n", ""},
        {"segv", SIGSEGV, "[RUNERROR]\nCREATE=0\n", ""},
        {"overflow", SIGSEGV, "", "zip"},  // reported from the spare stack
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.how + " " + c.ini).toStdString());
        QDir(folder() + "RunErrors").removeRecursively();
        // The signal is expected even where no report is wanted, so handling the crash must not
        // turn it into a normal exit.
        EXPECT_EQ(crashProbe(c.how, c.ini), c.signal);
        const QStringList files = reports();
        if (c.kept.isEmpty()) {
            EXPECT_TRUE(files.isEmpty()) << files.join(' ').toStdString();
            continue;
        }
        ASSERT_EQ(files.size(), 1) << files.join(' ').toStdString();
        EXPECT_TRUE(kReportName.match(files[0]).hasMatch()) << files[0].toStdString();
        EXPECT_TRUE(files[0].endsWith("." + c.kept)) << files[0].toStdString();

        const QString text = reportText();
        if (c.how == "throw") {
            EXPECT_TRUE(
                text.startsWith("Exception: std::runtime_error\nMessage: Messwert außerhalb des Bereichs\n"))
                << text.left(200).toStdString();
        } else if (c.how == "overflow") {
            EXPECT_TRUE(text.startsWith("Fatal signal 11: SIGSEGV")) << text.left(200).toStdString();
        } else {
            EXPECT_TRUE(text.startsWith("Fatal signal 11: SIGSEGV")) << text.left(200).toStdString();
            ASSERT_FALSE(faultAddress_.isEmpty());
            bool ok = false;
            const quint64 address = faultAddress_.toULongLong(&ok, 16);
            ASSERT_TRUE(ok) << faultAddress_.toStdString();
            // The address is padded to 16 hex digits, so 0x1000 would appear as
            // 0x0000000000001000.
            EXPECT_TRUE(
                text.contains(QStringLiteral("Address: 0x%1\n").arg(address, 16, 16, QLatin1Char('0'))));
        }
        // The stack, the loaded modules and the facts follow.
        const qsizetype stack = text.indexOf("\nStack:\n");
        const qsizetype modules = text.indexOf("\nModules:\n");
        const qsizetype facts = text.indexOf("\nProgram: ");
        // indexOf gives -1 for a heading that isn't found, so these comparisons check both
        // presence and order.
        EXPECT_GT(stack, 0);
        EXPECT_GT(modules, stack);
        EXPECT_GT(facts, modules);
        // The slice ends where the modules begin; otherwise the probe's entry in the module list
        // could satisfy this check.
        EXPECT_TRUE(text.mid(stack, modules - stack).contains("appsvc_probe"));
        EXPECT_TRUE(text.mid(modules).contains("libc.so"));
        EXPECT_TRUE(text.contains(QStringLiteral("Program: ") + testpaths::qTools("/appsvc_probe/appsvc_probe\n")));
        EXPECT_TRUE(text.contains("\nSystem: "));
    }
}

TEST_F(CrashingChild, TheReportOfASignalIsNamedAfterTheLocalTime) {
    // A time zone five and a half hours east of UTC, with no summer time.
    const QTimeZone zone(5 * 3600 + 30 * 60);
    const QDateTime before = QDateTime::currentDateTimeUtc().toTimeZone(zone);
    // POSIX counts TZ offsets westward, so -05:30 lies east of UTC. Only the child gets the
    // variable, hence the explicit zone for the times taken here.
    EXPECT_EQ(crashProbe("segv", "[RUNERROR]\nZIPIT=0\n", {"TZ=XST-05:30"}), SIGSEGV);
    const QDateTime after = QDateTime::currentDateTimeUtc().toTimeZone(zone);
    const QStringList files = reports();
    ASSERT_EQ(files.size(), 1);
    QString stamp = files[0].chopped(4);  // the time text without ".err"
    // For 2024_03_05_14_07_09_05 this reads 2024_03_05 and 14_07_09; the milliseconds are dropped.
    const QDateTime named(QDate::fromString(stamp.left(10), "yyyy_MM_dd"),
                          QTime::fromString(stamp.mid(11, 8), "hh_mm_ss"), zone);
    ASSERT_TRUE(named.isValid()) << stamp.toStdString();
    // The dropped milliseconds can put the parsed time before the start: a crash at 09.800 reads
    // as 09.000, earlier than a start at 09.700. One added second covers that; the upper bound
    // needs no such allowance.
    EXPECT_GE(named.addSecs(1), before) << stamp.toStdString();
    EXPECT_LE(named, after) << stamp.toStdString();
}

}  // namespace
}  // namespace foundation::app
