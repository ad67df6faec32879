// Rows of the demo's data, after the device programming: the CAN display's page opens from the
// system-table editor. Rows of the memory read-out: the demo's loggers hold hours of
// samples before the program started. "Messung > Speicher auslesen..." from a time before them
// brings them into the lines; the scheduled read-out with its text export ("Export bei automatischer
// Abfrage") then holds them row by row (time and value of each logging channel's line, read back
// from the file); a read by hand from the newest time already read finds nothing new and says so.

#include "acceptance_row.h"
#include "devconfig/ui/read_time_dialog.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/settings/folders.h"
#include "foundation/settings/ini.h"
#include "foundation/time/markers.h"
#include "foundation/time/rlm.h"
#include "logger/images/ixon200.h"
#include "logger/tables/ixon_array.h"
#include "logger/tables/systemtabelle.h"
#include "mainwindow/documents/documents.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/measuring_wiring.h"
#include "measuring/line/dline.h"
#include "measuring/list/multi_line.h"
#include "program_rig.h"

#include <QAction>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QTabWidget>
#include <QApplication>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <mutex>
#include <set>
#include <vector>

namespace acceptance {
// Named, not anonymous: the acceptance files are compiled as one unit.
namespace demo_data_rows {

namespace fs = foundation::settings;
using measuring::line::TDLine;

struct Channel {
    int canId;
    int channel;
};
// The demo's logging channels.
constexpr Channel kChannels[] = {{1, 1}, {1, 2}, {291, 3}};

struct Sample {
    std::int32_t time;
    double value;
};

// The line's samples whose times are not among `known` (the times it held before the read-out).
std::vector<Sample> samplesNotIn(const TDLine& line, const std::set<std::int32_t>& known) {
    std::vector<Sample> out;
    std::lock_guard guard(line.Lock());
    for (std::int32_t i = 1; i <= line.getAnzahl(); ++i)
        if (!known.count(line.getDatenTime(i)))
            out.push_back({line.getDatenTime(i), line.getDatenWert(i)});
    return out;
}

std::set<std::int32_t> timesOf(const TDLine& line) {
    std::set<std::int32_t> out;
    std::lock_guard guard(line.Lock());
    for (std::int32_t i = 1; i <= line.getAnzahl(); ++i)
        out.insert(line.getDatenTime(i));
    return out;
}

TDLine* lineOf(int canId, int channel) {
    return measuring::list::MultiLine().FindALineByDeviceAndChannel(canId, channel);
}

// A text export as rows of cells; the separator is what its first row uses.
std::vector<QStringList> cellsOf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromLatin1(f.readAll());
    const QStringList rows = text.split(QRegularExpression(QStringLiteral("\r?\n")));
    const QChar separator = rows.value(0).contains(QLatin1Char('\t')) ? QLatin1Char('\t') : QLatin1Char(';');
    std::vector<QStringList> out;
    for (const QString& row : rows)
        out.push_back(row.split(separator));
    return out;
}

double numberOf(QString cell) {
    bool ok = false;
    const double v = cell.trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok ? v : std::nan("");
}

// The time of a data row (its time cell "dd.mm.yyyy hh:mm:ss..."), or the missing-time marker.
std::int32_t timeOf(const QStringList& row) {
    for (const QString& cell : row) {
        const QString text = cell.trimmed().left(19);
        if (QDateTime::fromString(text, QStringLiteral("dd.MM.yyyy hh:mm:ss")).isValid())
            return foundation::time::rlm().MAkeLongFromString(text);
    }
    return foundation::time::kInvalidTime;
}

// The times each line of the logging channels held before the read-out by hand.
std::map<const TDLine*, std::set<std::int32_t>>& timesBeforeTheReadOut() {
    static std::map<const TDLine*, std::set<std::int32_t>> times;
    return times;
}

// "Messung > Speicher auslesen..." from a time before the memories (the lines hold newer samples
// of the measurements before, so a read from the newest time read would find nothing): every line
// of the logging channels gets the memory's samples, a minute apart, and nothing is asked or warned.
void aReadByHandBringsTheMemories(const Row& row) {
    auto& before = timesBeforeTheReadOut();
    for (const Channel& c : kChannels) {
        for (const int series : {c.channel, c.channel + 100, c.channel + 200}) {
            const TDLine* line = lineOf(c.canId, series);
            ASSERT_NE(line, nullptr) << c.canId << "/" << series;
            before[line] = timesOf(*line);
        }
    }
    QAction* action = enabledEntry(row);
    if (!action)
        return;
    const QString from =
        QDateTime::currentDateTime().addSecs(-5 * 3600).toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    dialogs_test::BoxAnswerer boxes("OK");
    const Opened opened = openModal(action, QStringLiteral("memory_readout_from"), [&](QWidget* dialog) {
        if (auto* time = dynamic_cast<devconfig::ui::TfrmZeiteingabe*>(dialog)) {
            time->useTimeBox()->setChecked(true);
            time->SetReadTime(foundation::time::rlm().MAkeLongFromString(from));
        }
        clickButton(dialog, "Button1");
    });
    ASSERT_EQ(opened.name, QStringLiteral("frmZeiteingabe"));
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join('|').toStdString();
    for (const auto& [line, known] : before) {
        const std::vector<Sample> read = samplesNotIn(*line, known);
        SCOPED_TRACE(line->getErstelletext(0x3).toStdString());
        ASSERT_GE(read.size(), 170u) << "samples before the read " << known.size() << ", after it "
                                     << line->getAnzahl();
        for (std::size_t i = 1; i < read.size(); ++i)
            EXPECT_EQ(read[i].time - read[i - 1].time, 60) << i;
    }
}

// The scheduled read-out with "Export bei automatischer Abfrage" (the standard text export): the
// memories hold nothing newer, and the export holds every sample the read by hand brought, row by
// row: each in the row of its time, in the column whose header names its line, read back from the
// file.
void theExportAfterTheReadOutHoldsThem(const Row&) {
    const auto& before = timesBeforeTheReadOut();
    ASSERT_FALSE(before.empty()) << "the read-out by hand did not run";
    fs::WriteIniInteger(QStringLiteral("EXTEXPORT"), QStringLiteral("EXTENDED"), 0);
    ASSERT_NO_FATAL_FAILURE(runScheduledReadOutWithExport());

    const QString exported = QDir(fs::welcherPfad(3, false))
                                 .filePath(QFileInfo(mainwindow::ui::programDocuments()->name()).completeBaseName() +
                                           QStringLiteral(".TXT"));
    const std::vector<QStringList> rows = cellsOf(exported);
    ASSERT_GT(rows.size(), 12u) << exported.toStdString();
    QFile::copy(exported, QDir(QFileInfo(screenshot(mainWindow(), QStringLiteral("memory_readout"))).absolutePath())
                              .filePath(QStringLiteral("memory_readout_export.txt")));
    std::map<std::int32_t, QStringList> byTime;
    for (const QStringList& row : rows)
        if (const std::int32_t t = timeOf(row); t != foundation::time::kInvalidTime)
            byTime[t] = row;
    for (const Channel& c : kChannels) {
        const TDLine* line = lineOf(c.canId, c.channel);
        ASSERT_NE(line, nullptr);
        const QString name = line->getErstelletext(0x3);
        int column = -1;
        for (std::size_t r = 0; r < 12 && column < 0; ++r)
            for (int k = 0; k < rows[r].size(); ++k)
                if (rows[r][k].trimmed() == name.trimmed())
                    column = k;
        ASSERT_GE(column, 0) << name.toStdString() << " has no column";
        const std::vector<Sample> read = samplesNotIn(*line, before.at(line));
        ASSERT_GE(read.size(), 170u) << name.toStdString();
        for (const Sample& s : read) {
            const auto row = byTime.find(s.time);
            ASSERT_NE(row, byTime.end()) << name.toStdString() << " no row at " << s.time;
            EXPECT_NEAR(numberOf(row->second.value(column)), s.value, 0.006)
                << name.toStdString() << " at " << s.time << ": " << row->second.join('|').toStdString();
        }
    }
}

// "Einstellungen > Messaufbau...", "Bearbeiten" on the demo's table, then "Bearbeiten" on its CAN
// display: the device dialog opens on the display's page, its slots showing channels of both
// loggers; closed without programming.
void theCanDisplayPageOpensFromTheEditor(const Row& row) {
    QAction* action = enabledEntry(row);
    if (!action)
        return;
    constexpr std::int32_t kDisplay = 30;
    bool pageShown = false;
    ModalAnswer dialog("frmIxonConfig", [&](QWidget* window) {
        // The display's tab is offered; the user's click on it shows the page.
        QWidget* page = window->findChild<QWidget*>(QStringLiteral("tsCanDisplay"));
        QTabWidget* tabs = nullptr;
        for (QTabWidget* t : window->findChildren<QTabWidget*>())
            if (page && t->indexOf(page) >= 0)
                tabs = t;
        if (tabs && tabs->isTabVisible(tabs->indexOf(page))) {
            tabs->setCurrentWidget(page);
            QApplication::processEvents();
            pageShown = page->isVisible();
        }
        screenshot(window, QStringLiteral("can_display_page"));
        dialogs_test::BoxAnswerer no("NO");
        clickButton(window, "BitBtn1");
    });
    ModalAnswer editor("frmSystem", [&](QWidget* window) {
        auto* list = window->findChild<QListWidget*>(QStringLiteral("lbIxonList"));
        logger::tables::TSystemtabelle& tables = logger::tables::SystemTables();
        for (int i = 0; list && i < tables.GetCount(); ++i) {
            const auto network = tables.getIxonArray(tables.GetHandle(i));
            const int at = network ? network->FindCanID(kDisplay) : -1;
            if (at >= 0 && at < list->count()) {
                list->setCurrentRow(at);
                dialogs_test::BoxAnswerer yes("YES");  // a question of the preparing step, if any
                clickButton(window, "btnEdit");
                break;
            }
        }
        window->close();
    });
    openModal(action, QStringLiteral("can_display_tables"), [](QWidget* list) {
        clickButton(list, "btnEdit");
        list->close();
    });
    EXPECT_EQ(editor.count(), 1);
    EXPECT_EQ(dialog.count(), 1) << "no device dialog for the CAN display";
    EXPECT_TRUE(pageShown) << "the CAN display's page is not shown";
    const auto display = logger::tables::SystemTables().getEEPromData(kDisplay);
    ASSERT_NE(display, nullptr);
    std::set<std::int32_t> shown;
    for (int n = 1; n <= display->GetAktKanaele(); ++n)
        shown.insert(display->GetCDCanKennung(n));
    EXPECT_EQ(shown, (std::set<std::int32_t>{1, 291}));
}

// "Messung > Speicher auslesen..." from the time the dialog offers (the newest already read): the
// memories hold nothing newer, and the program says so.
void aReadByHandThatFindsNothingSaysSo(const Row& row) {
    QAction* action = enabledEntry(row);
    if (!action)
        return;
    dialogs_test::BoxAnswerer ok("OK");
    const Opened opened = openModal(action, QStringLiteral("memory_readout_by_hand"), [](QWidget* dialog) {
        // From the time the dialog offers: the newest already read.
        if (auto* useTime = dialog->findChild<QCheckBox*>(QStringLiteral("cbUseTime")))
            useTime->setChecked(true);
        clickButton(dialog, "Button1");
    });
    ASSERT_EQ(opened.name, QStringLiteral("frmZeiteingabe"));
    EXPECT_TRUE(waitFor([&] { return ok.count() > 0; })) << "the read-out ended without a word";
    EXPECT_TRUE(ok.lastText().contains(QStringLiteral("keine neuen Messdaten"))) << ok.lastText().toStdString();
}

}  // namespace demo_data_rows

std::vector<Row> demoDataRows() {
    using namespace demo_data_rows;
    return {
        {"Einstellungen > Messaufbau... > Bearbeiten > the CAN display > Bearbeiten", "MeAufbau1",
         "not measuring, the demo's CAN display in the table", theCanDisplayPageOpensFromTheEditor},
        {"Messung > Speicher auslesen... from before the memories", "Speicherauslesen",
         "not measuring, the loggers' memories unread", aReadByHandBringsTheMemories},
        {"scheduled read-out with \"Export bei automatischer Abfrage\" after the read-out", "AutoAbfrage",
         "not measuring, the memories read", theExportAfterTheReadOutHoldsThem},
        {"Messung > Speicher auslesen... after everything was read", "Speicherauslesen",
         "not measuring, the memories read", aReadByHandThatFindsNothingSaysSo},
    };
}

}  // namespace acceptance
