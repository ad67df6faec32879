// The extended text export over synthetic lines: the bytes of offline and online files against
// files written by hand (German and C locale), the period split and appending, the three ways of
// putting lines together, the failure when the export folder is a plain file, and the run's
// transfer window and re-entrancy guard. The system clock is a hand clock; the time scale knows no
// time zone.
#include "reports/exports/export_file_collection.h"

#include "foundation/app/global_notify.h"
#include "foundation/settings/folders.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/program_dir_fixture.h"
#include "foundation/time/markers.h"
#include "foundation/time/rlm.h"
#include "foundation/util/file_sync.h"
#include "logger/protocol/transfer_display.h"
#include "logger/tables/systemtabelle.h"
#include "measuring/list/list_fixture.h"
#include "reports/exports/export_definitions.h"
#include "reports/exports/export_lines.h"
#include "support/full_disk.h"

#include <QDir>
#include <QLocale>
#include <QScopeGuard>

#include <gtest/gtest.h>

namespace reports::exports {
namespace {

namespace ft = foundation::time;
namespace fs = foundation::settings;
using measuring::line::TDLine;
using measuring::line::TDLineView;
using measuring::testing::HandClock;
using measuring::testing::ListRig;

std::int32_t secs(int day, int month, int year, int hour, int minute, int second) {
    return ft::rlm().ConvertDateTimeToSecs(month, day, second, minute, hour, year);
}

class RecordingTransferWindow final : public logger::protocol::TransferDisplay {
public:
    QString text;
    int total = -1;
    int progress = -1;
    void SetMldString(const QString& t) override { text = t; }
    void InitializeGetBlocks(int t) override { total = t; }
    void ProgressgetBlocks(int n) override { progress = n; }
    void repaintNow() override {}
};

class TextExport : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        savedLocale_ = QLocale();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        measuring::services().unitName = [](std::int32_t) { return QStringLiteral("°C"); };
        clock.set(secs(20, 1, 2026, 9, 0, 0));
        // The time scale holds the time of the last cycle for the whole process (nothing clears it): each
        // test starts from a cycle at its clock's time, not from one an earlier test left.
        ft::rlm().Set_GMD(ft::rlm().GetMomentanesDatum());
        foundation::app::CreateGlobalNotify();
        foundation::app::GlobalNotify()->setCurrentFile(QStringLiteral("/daten/Halle.VRG"));
        setExport(1, 0);
    }
    void TearDown() override {
        foundation::app::GlobalExit();
        QLocale::setDefault(savedLocale_);
        ProgramDirTest::TearDown();
    }

    static void setExport(int config, int format) {
        fs::WriteIniInteger(QStringLiteral("EXTEXPORT"), QStringLiteral("EXTCONFIG"), config);
        fs::WriteIniInteger(QStringLiteral("EXTEXPORT"), QStringLiteral("EXTFORMAT"), format);
    }

    // A line of device 7 with its description, unit "°C" and decimals. Its range of -4095 .. 4095
    // makes the stored words steps of 0.125, so the samples below are stored exactly.
    TDLine& valueLine(std::int16_t channel, const QString& description, std::uint8_t decimals,
                      std::int16_t device = 7) {
        measuring::testing::TestChannel& c = rig.channel();
        c.low = -4095;
        c.high = 4095;
        TDLine& line = rig.add(device, channel, c);
        line.kanalRecord()->setDecimals(decimals);
        line.kanalRecord()->setDescription(description);
        return line;
    }
    static void sample(TDLine& line, std::int32_t at, double value, std::int32_t ms = ft::kInvalidTime) {
        measuring::line::TWertRecord r;
        measuring::line::BelegeWertRecord(r, at, 0, value);
        if (ms != ft::kInvalidTime)
            measuring::line::BelegeWertRecordMilliSec(r, ms);
        line.AddDaten(line.getAnzahl() + 1, r);
    }

    std::unique_ptr<TExpFileCollection> collection(bool online, ExportRunHooks hooks = {}) {
        if (!hooks.pendingEvents)
            hooks.pendingEvents = [] {};
        auto c = std::make_unique<TExpFileCollection>(exportLinesOf(rig.lines, tables), std::move(hooks));
        c->Prepare(online);
        return c;
    }
    QString exportFolder() const { return fs::welcherPfad(3, false) + QLatin1Char('/'); }
    QStringList exportFiles() const { return QDir(exportFolder()).entryList(QDir::Files, QDir::Name); }
    QByteArray exported(const QString& name) const { return readFile(exportFolder() + name); }

    // Two lines over three seconds of 15 January 2026: A every second with a broken sensor at the
    // third, B at the first and third second only.
    void twoLines() {
        TDLine& a = valueLine(1, QStringLiteral("Vorlauf; Kessel"), 2);
        TDLine& b = valueLine(2, QStringLiteral("Rücklauf"), 1);
        sample(a, t0, 12.5);
        sample(b, t0, -3.25);
        sample(a, t0 + 1, 13);
        sample(a, t0 + 2, ft::kNoValue);
        sample(b, t0 + 2, 7);
    }

    const std::int32_t t0 = secs(15, 1, 2026, 8, 0, 0);
    HandClock clock;
    ListRig rig;
    logger::tables::TSystemtabelle tables;

private:
    QLocale savedLocale_;
};

// The header rows of the texts of the lines of twoLines(), the same in every locale and in offline
// and online files: address, device and channel, sensor, unit, description.
const QByteArray kLineTextRows =
    ";Adresse;IX07;IX07\r\n"
    ";Ger\xE4t/Kanal;IX07/M01;IX07/M02\r\n"
    ";Sensor;;\r\n"
    ";Einheit;;\r\n"
    ";Kommentar;Vorlauf, Kessel;R\xFC" "cklauf\r\n";

// The twelve header rows and the rows of twoLines(), written by hand: German locale, then C.
const QByteArray kGermanOfflineFile =
    "Datei:;/daten/Halle.VRG;;\r\n"
    "Datum:;20.01.26;;\r\n" +
    kLineTextRows +
    ";Mittelwert;12,75;1,9\r\n"
    ";Minimum;12,50;-3,3\r\n"
    ";Maximum;13,00;7,0\r\n"
    ";;;\r\n"
    ";Datum/Uhrzeit;Messwert;Messwert\r\n"
    ";15.01.2026 08:00:00;12,50;-3,3\r\n"
    ";15.01.2026 08:00:01;13,00;\r\n"
    ";15.01.2026 08:00:02;-;7,0\r\n";
// A machine without regional settings (C) writes the date in the program's language, German here,
// never "20 Jan 2026"; its numbers keep the C locale's point.
const QByteArray kCOfflineFile =
    "Datei:;/daten/Halle.VRG;;\r\n"
    "Datum:;20.01.26;;\r\n" +
    kLineTextRows +
    ";Mittelwert;12.75;1.9\r\n"
    ";Minimum;12.50;-3.3\r\n"
    ";Maximum;13.00;7.0\r\n"
    ";;;\r\n"
    ";Datum/Uhrzeit;Messwert;Messwert\r\n"
    ";15.01.2026 08:00:00;12.50;-3.3\r\n"
    ";15.01.2026 08:00:01;13.00;\r\n"
    ";15.01.2026 08:00:02;-;7.0\r\n";

TEST_F(TextExport, AnOfflineRunWritesTheHeaderAndOneRowPerSharedSecond) {
    struct Case {
        QLocale locale;
        QByteArray file;
    };
    for (const Case& c : {Case{QLocale(QLocale::German, QLocale::Germany), kGermanOfflineFile},
                          Case{QLocale::c(), kCOfflineFile}}) {
        SCOPED_TRACE(c.locale.name().toStdString());
        QLocale::setDefault(c.locale);
        rig.lines.FreeListe();
        QDir(exportFolder()).removeRecursively();
        twoLines();
        RecordingTransferWindow window;
        int closed = 0;
        ExportRunHooks hooks;
        hooks.showTransferWindow = [&window] { return &window; };
        hooks.closeTransferWindow = [&closed] { ++closed; };
        collection(false, hooks)->Run();

        EXPECT_EQ(exportFiles(), QStringList{QStringLiteral("Halle.txt")});
        EXPECT_EQ(exported(QStringLiteral("Halle.txt")), c.file);
        EXPECT_EQ(window.text, QStringLiteral("Erweiterter Export läuft..."));
        EXPECT_EQ(window.total, 3);
        EXPECT_EQ(window.progress, 3);
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(exportLinesOf(rig.lines, tables)->GetLastExportedTime(), t0 + 2);
    }
}

TEST_F(TextExport, RowsWithMillisecondsCarryAThreeDigitPart) {
    TDLine& a = valueLine(1, QStringLiteral("Schwingung"), 1);
    sample(a, t0, 1.5, 500);
    sample(a, t0 + 1, 2, 0);
    sample(a, t0 + 1, 2.5, 5);
    collection(false)->Run();

    const QList<QByteArray> rows = exported(QStringLiteral("Halle.txt")).split('\n');
    ASSERT_EQ(rows.size(), 12 + 3 + 1);
    EXPECT_EQ(rows.at(12), ";15.01.2026 08:00:00.500;1,5\r");
    EXPECT_EQ(rows.at(13), ";15.01.2026 08:00:01.000;2,0\r");
    EXPECT_EQ(rows.at(14), ";15.01.2026 08:00:01.005;2,5\r");
}

TEST_F(TextExport, DayFilesGetAHeaderEachAndASecondRunAppends) {
    setExport(1, 1);
    TDLine& a = valueLine(1, QStringLiteral("Vorlauf"), 1);
    const std::int32_t midnight = secs(16, 1, 2026, 0, 0, 0);
    sample(a, midnight - 1, 1);
    sample(a, midnight, 2);
    collection(false)->Run();

    EXPECT_EQ(exportFiles(), (QStringList{QStringLiteral("Halle_26_01_15.txt"), QStringLiteral("Halle_26_01_16.txt")}));
    const QByteArray first = exported(QStringLiteral("Halle_26_01_15.txt"));
    EXPECT_TRUE(first.startsWith("Datei:;/daten/Halle.VRG;\r\n"));
    EXPECT_TRUE(first.endsWith(";Datum/Uhrzeit;Messwert\r\n;15.01.2026 23:59:59;1,0\r\n"));
    const QByteArray second = exported(QStringLiteral("Halle_26_01_16.txt"));
    EXPECT_TRUE(second.startsWith("Datei:;/daten/Halle.VRG;\r\n"));
    EXPECT_TRUE(second.endsWith(";Datum/Uhrzeit;Messwert\r\n;16.01.2026 00:00:00;2,0\r\n"));

    sample(a, midnight + 1, 3);
    collection(false)->Run();
    EXPECT_EQ(exported(QStringLiteral("Halle_26_01_15.txt")), first);
    EXPECT_EQ(exported(QStringLiteral("Halle_26_01_16.txt")), second + ";16.01.2026 00:00:01;3,0\r\n");

    // Nothing new: no file is made or changed.
    collection(false)->Run();
    EXPECT_EQ(exportFiles().size(), 2);
    EXPECT_EQ(exported(QStringLiteral("Halle_26_01_16.txt")), second + ";16.01.2026 00:00:01;3,0\r\n");
}

TEST_F(TextExport, NetworksAndDefinitionsNameTheFiles) {
    const int north = tables.Add(QStringLiteral("Halle/Nord"));
    const int cellar = tables.Add(QStringLiteral("Keller"));
    ASSERT_GE(tables.addCanID(tables.GetHandle(north), 7, 0), 0);
    ASSERT_GE(tables.addCanID(tables.GetHandle(cellar), 8, 0), 0);
    TDLine& a = valueLine(1, QStringLiteral("Nord"), 1, 7);
    TDLine& b = valueLine(1, QStringLiteral("Keller"), 1, 8);
    TDLine& c = valueLine(1, QStringLiteral("ohne Netz"), 1, 9);
    for (TDLine* line : {&a, &b, &c})
        sample(*line, t0, 1);

    setExport(2, 0);
    collection(false)->Run();
    EXPECT_EQ(exportFiles(), (QStringList{QStringLiteral("Halle_Nord.txt"), QStringLiteral("Keller.txt")}));
    EXPECT_TRUE(exported(QStringLiteral("Halle_Nord.txt")).contains(";Kommentar;Nord\r\n"));
    EXPECT_TRUE(exported(QStringLiteral("Keller.txt")).contains(";Kommentar;Keller\r\n"));

    QDir(exportFolder()).removeRecursively();
    QTemporaryDir definitionFolder;
    DefinitionLines definitionLines{[] { return true; }, [this](std::int32_t h) {
                                        return rig.lines.FindALineByHandle(h) != nullptr;
                                    }};
    tExportCollection definitions(definitionFolder.path(), definitionLines);
    ExportRunHooks hooks;
    hooks.definitions = &definitions;
    setExport(3, 0);
    {
        auto none = collection(false, hooks);
        EXPECT_EQ(none->GetCount(), 0);
        none->Run();
        EXPECT_TRUE(exportFiles().isEmpty());
    }
    int index = -1;
    definitions.AddExpConf(QStringLiteral("Zone"), index)->Add(TDLineView(c).LineHandle());
    for (TDLine* line : {&a, &b, &c})
        line->SetLastExportTime(ft::kInvalidTime);
    collection(false, hooks)->Run();
    EXPECT_EQ(exportFiles(), QStringList{QStringLiteral("Zone.txt")});
    EXPECT_TRUE(exported(QStringLiteral("Zone.txt")).contains(";Kommentar;ohne Netz\r\n"));
}

// A second run without a newer sample (a cycle that a stop cut short) writes no second row of the same
// time.
TEST_F(TextExport, AnOnlineRowStartsOneCellLeftOfTheHeader) {
    twoLines();
    auto online = collection(true);
    online->OnlineRun();
    online->OnlineRun();
    EXPECT_EQ(exported(QStringLiteral("Halle.txt")),
              "Datei:;/daten/Halle.VRG;;\r\n"
              "Datum:;20.01.26;;\r\n" +
                  kLineTextRows +
              ";;;\r\n"
              ";Datum/Uhrzeit;Messwert;Messwert\r\n"
              "15.01.2026 08:00:02;-;7,0\r\n");
}

// The online rows are not synced one by one: the file is synced with the other appended files when
// the cycle's work is done (holding the cycle's row), and its folder after the first row made it.
TEST_F(TextExport, OnlineRowsAreSyncedWithTheOtherAppendedFilesWhenTheCycleEnds) {
    using foundation::util::SyncKind;
    TDLine& line = valueLine(1, QStringLiteral("Vorlauf"), 1);
    foundation::util::syncAppendedFiles();
    const QString file = exportFolder() + "Halle.txt";
    std::vector<std::pair<SyncKind, int>> syncs;  // with the rows the file held then
    const auto previous = foundation::util::setSyncObserver([&](SyncKind kind, const QString&) {
        syncs.emplace_back(kind, int(readFile(file).count("15.01.2026 08:00:0")));
    });
    const auto restore = qScopeGuard([&] { foundation::util::setSyncObserver(previous); });
    auto online = collection(true);
    for (int cycle = 1; cycle <= 2; ++cycle) {
        sample(line, t0 + cycle, 12.5 + cycle);  // each cycle brings its own row
        online->OnlineRun();
        EXPECT_TRUE(syncs.size() == (cycle == 1 ? 0u : 2u)) << "no row is synced on its own";
        foundation::util::syncAppendedFiles();
    }
    EXPECT_EQ(syncs, (std::vector<std::pair<SyncKind, int>>{{SyncKind::File, 1}, {SyncKind::Folder, 1},
                                                            {SyncKind::File, 2}}));
}

// The first cycle of a measurement writes into the day's part before the program's current data file
// follows it (the document opened before the start is still "Halle.VRG"): the online file's header
// names the part its rows go with, and a single file without base name is that part's file.
TEST_F(TextExport, AnOnlineFileNamesThePartItsRowsGoWith) {
    twoLines();
    ft::rlm().Set_GMD(t0 + 2);
    const QString part = QStringLiteral("/daten/26_01_15.VRG");
    for (const int format : {1, 0}) {
        SCOPED_TRACE(format);
        QDir(exportFolder()).removeRecursively();
        setExport(1, format);
        collection(true)->OnlineRun(part);
        EXPECT_EQ(exportFiles(), QStringList{QStringLiteral("26_01_15.txt")})
            << exportFiles().join(' ').toStdString();
        EXPECT_TRUE(exported(QStringLiteral("26_01_15.txt")).startsWith("Datei:;/daten/26_01_15.VRG;;\r\n"))
            << exported(QStringLiteral("26_01_15.txt")).toStdString();
    }
}

// A disk that takes only part of an online row: the row is cut off again and the run fails, so the
// file ends after its last whole row and the row goes whole into the next run.
TEST_F(TextExport, AnOnlineRowThatDoesNotFitLeavesNoHalfRow) {
    TDLine& a = valueLine(1, QStringLiteral("Vorlauf"), 1);
    sample(a, t0, 12.5);
    auto online = collection(true);
    online->OnlineRun();
    const QByteArray whole = exported(QStringLiteral("Halle.txt"));
    sample(a, t0 + 1, 13);  // the next cycle
    {
        testsupport::FullDisk full(rlim_t(whole.size() + 10));
        ASSERT_TRUE(full.ok());
        EXPECT_THROW(online->OnlineRun(), ExportFileError);
    }
    EXPECT_EQ(exported(QStringLiteral("Halle.txt")).toStdString(), whole.toStdString());
    online->OnlineRun();
    EXPECT_EQ(exported(QStringLiteral("Halle.txt")).toStdString(),
              (whole + "15.01.2026 08:00:01;13,0\r\n").toStdString());
}

// A day-mean line holds its running mean at the end of the day, ahead of the cycle: the online row is
// still stamped with the cycle and carries every line's value, the mean's as its next later sample.
TEST_F(TextExport, AnOnlineRowIsStampedWithTheCycleWhenAMeanLineLooksAhead) {
    TDLine& a = valueLine(1, QStringLiteral("Vorlauf"), 2);
    TDLine& mean = valueLine(2, QStringLiteral("Tagesmittel"), 2);
    sample(a, t0, 12.5);
    sample(a, t0 + 1, 13);
    sample(mean, secs(15, 1, 2026, 23, 59, 59), 12.75);
    ft::rlm().Set_GMD(t0 + 1);
    collection(true)->OnlineRun();
    EXPECT_TRUE(exported(QStringLiteral("Halle.txt")).endsWith("\r\n15.01.2026 08:00:01;13,00;12,75\r\n"))
        << exported(QStringLiteral("Halle.txt")).toStdString();
}

// The cells of every row of a file as the export writes them: header rows and offline rows n + 2,
// online data rows n + 1 (they begin with the time, not with an empty cell).
void expectLayout(const QByteArray& file, int lines, bool online) {
    const QList<QByteArray> rows = file.split('\n');
    ASSERT_GT(rows.size(), 1);
    EXPECT_TRUE(rows.last().isEmpty()) << "every row ends with CR LF";
    const int headerRows = online ? 9 : 12;
    for (int i = 0; i + 1 < rows.size(); ++i) {
        ASSERT_TRUE(rows.at(i).endsWith('\r')) << i;
        const bool dataRow = i >= headerRows;
        const int cells = static_cast<int>(rows.at(i).count(';')) + 1;
        EXPECT_EQ(cells, dataRow && online ? lines + 1 : lines + 2)
            << "row " << i << ": " << rows.at(i).toStdString();
        if (dataRow) {
            EXPECT_NE(rows.at(i).startsWith(';'), online) << "row " << i;
        }
    }
}

// The document of a second measurement of the day is the kept part "26_01_15.1.VRG": its offline
// export is a file of its own. And wherever the name rules meet a file of another layout (the online
// day file of the part "26_01_15.VRG"), the rows go to a file beside it, never into it.
TEST_F(TextExport, OfflineRowsNeverJoinAFileOfAnotherLayout) {
    twoLines();
    ft::rlm().Set_GMD(t0 + 2);
    setExport(1, 1);
    collection(true)->OnlineRun();
    const QByteArray onlineDay = exported(QStringLiteral("26_01_15.txt"));
    expectLayout(onlineDay, 2, true);

    setExport(1, 0);
    foundation::app::GlobalNotify()->setCurrentFile(QStringLiteral("/daten/26_01_15.1.VRG"));
    collection(false)->Run();
    EXPECT_EQ(exportFiles(), (QStringList{QStringLiteral("26_01_15.1.txt"), QStringLiteral("26_01_15.txt")}));
    expectLayout(exported(QStringLiteral("26_01_15.1.txt")), 2, false);

    foundation::app::GlobalNotify()->setCurrentFile(QStringLiteral("/daten/26_01_15.VRG"));
    for (const auto& line : rig.lines.snapshot())
        line->SetLastExportTime(ft::kInvalidTime);
    collection(false)->Run();
    EXPECT_EQ(exported(QStringLiteral("26_01_15.txt")), onlineDay);
    const QByteArray offline = exported(QStringLiteral("26_01_15_1.txt"));
    expectLayout(offline, 2, false);

    // Each file goes on with its own rows.
    sample(*rig.lines.snapshot().at(0), t0 + 3, 14);
    sample(*rig.lines.snapshot().at(1), t0 + 3, 8);
    ft::rlm().Set_GMD(t0 + 3);
    collection(false)->Run();
    setExport(1, 1);
    collection(true)->OnlineRun();
    EXPECT_EQ(exportFiles(), (QStringList{QStringLiteral("26_01_15.1.txt"), QStringLiteral("26_01_15.txt"),
                                          QStringLiteral("26_01_15_1.txt")}));
    EXPECT_EQ(exported(QStringLiteral("26_01_15_1.txt")), offline + ";15.01.2026 08:00:03;14,00;8,0\r\n")
        << exported(QStringLiteral("26_01_15_1.txt")).toStdString();
    EXPECT_EQ(exported(QStringLiteral("26_01_15.txt")), onlineDay + "15.01.2026 08:00:03;14,00;8,0\r\n");
}

TEST_F(TextExport, APlainFileInPlaceOfTheFolderFailsAndTheNextRunRepeatsTheRows) {
    twoLines();
    const QString folder = fs::welcherPfad(3, false);
    writeFile(folder, "not a folder");
    int closed = 0;
    ExportRunHooks hooks;
    hooks.closeTransferWindow = [&closed] { ++closed; };
    EXPECT_THROW(collection(false, hooks)->Run(), ExportFileError);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(exportLinesOf(rig.lines, tables)->GetLastExportedTime(), ft::kInvalidTime);
    EXPECT_THROW(collection(true)->OnlineRun(), ExportFileError);

    ASSERT_TRUE(QFile::remove(folder));
    collection(false)->Run();
    EXPECT_EQ(exported(QStringLiteral("Halle.txt")), kGermanOfflineFile);
}

TEST_F(TextExport, CallsWhileARowIsWrittenAreRefused) {
    twoLines();
    TExpFileCollection* running = nullptr;
    int passes = 0;
    ExportRunHooks hooks;
    hooks.pendingEvents = [&] {
        ++passes;
        running->Run();
        running->OnlineRun();
        running->Prepare(true);
    };
    auto c = collection(false, hooks);
    running = c.get();
    c->Run();
    EXPECT_EQ(passes, 3);
    EXPECT_FALSE(c->busy());
    EXPECT_EQ(exported(QStringLiteral("Halle.txt")), kGermanOfflineFile);
}

// Cells the row writer leaves to Qt (more decimals than it writes itself) are Qt's texts, and the
// cells after them follow as usual.
TEST_F(TextExport, CellsWithManyDecimalsAreQtsTextsAmongTheOthers) {
    TDLine& many = valueLine(1, QStringLiteral("Fein"), 12);
    TDLine& few = valueLine(2, QStringLiteral("Grob"), 2);
    sample(many, t0, -2.125);
    sample(few, t0, 3.5);
    sample(few, t0 + 1, -0.25);
    sample(many, t0 + 2, 1);
    sample(few, t0 + 2, 7);
    collection(false)->Run();

    const QList<QByteArray> rows = exported(QStringLiteral("Halle.txt")).split('\n');
    ASSERT_EQ(rows.size(), 12 + 3 + 1);
    EXPECT_EQ(rows.at(12), ";15.01.2026 08:00:00;-2,125000000000;3,50\r");
    EXPECT_EQ(rows.at(13), ";15.01.2026 08:00:01;;-0,25\r");
    EXPECT_EQ(rows.at(14), ";15.01.2026 08:00:02;1,000000000000;7,00\r");
}

// A line removed while the pending events of a row run leaves its cells empty from that row on, the
// cells of the lines before it in the list unchanged: beside one line and beside 17.
TEST_F(TextExport, ALineRemovedWhileEventsRunLeavesItsCellsEmpty) {
    for (const int kept : {1, 17}) {
        SCOPED_TRACE(kept);
        rig.lines.FreeListe();
        QDir(exportFolder()).removeRecursively();
        QByteArray keptCells;
        for (int c = 1; c <= kept; ++c) {
            TDLine& line = valueLine(static_cast<std::int16_t>(c), QStringLiteral("Halle"), 1);
            for (int s = 0; s < 3; ++s)
                sample(line, t0 + s, c);
            keptCells += ';' + QByteArray::number(c) + ",0";
        }
        TDLine& removed = valueLine(1, QStringLiteral("Tor"), 1, 8);
        for (int s = 0; s < 3; ++s)
            sample(removed, t0 + s, 9);
        int passes = 0;
        ExportRunHooks hooks;
        hooks.pendingEvents = [&] {
            if (++passes == 2) {
                removed.kanalRecord()->setUnusable(1);
                rig.lines.loescheAlleNichtBelegte();
            }
        };
        collection(false, hooks)->Run();

        const QList<QByteArray> rows = exported(QStringLiteral("Halle.txt")).split('\n');
        ASSERT_EQ(rows.size(), 12 + 3 + 1);
        EXPECT_EQ(rows.at(12), ";15.01.2026 08:00:00" + keptCells + ";9,0\r");
        EXPECT_EQ(rows.at(13), ";15.01.2026 08:00:01" + keptCells + ";\r");
        EXPECT_EQ(rows.at(14), ";15.01.2026 08:00:02" + keptCells + ";\r");
    }
}

TEST(ExportCells, SemicolonsAndLineBreaksCannotSplitACell) {
    EXPECT_EQ(exportCell(QStringLiteral("  a;b\r\nc\t ")), QStringLiteral("a,b  c"));
    EXPECT_EQ(exportCell(QStringLiteral("°C")), QStringLiteral("°C"));
}

}  // namespace
}  // namespace reports::exports
