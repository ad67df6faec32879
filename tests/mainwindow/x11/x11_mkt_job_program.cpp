// The program VRG7 as the job copy of an MKT report, on the tests' X server: this test is the first
// instance. It writes two day files of a line through the program's own writers (as the demo document
// is made), an MKT definition over them and the job file, starts "VRG7 /MKT" and hears every step on
// its instance channel. The report opens in the preview; the test prints it with the preview's print
// button and closes the preview as a user does, with the mouse (xdotool). The printer is in PDF mode
// ([PRINTER] PdfFolder), so the printout is read back with pdftotext.

#include "demo_network.h"
#include "demo_tables.h"
#include "foundation/app/transmit_data.h"
#include "foundation/services.h"
#include "foundation/settings/folders.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/program_dir_fixture.h"
#include "foundation/text/lang.h"
#include "foundation/time/markers.h"
#include "foundation/time/rlm.h"
#include "logger/services.h"
#include "mainwindow/documents/document_blocks.h"
#include "mainwindow/jobs/job_files.h"
#include "mainwindow/jobs/job_instance.h"
#include "mainwindow/jobs/job_starter.h"
#include "measuring/line/dline.h"
#include "measuring/list/logger_line_list.h"
#include "measuring/list/multi_line.h"
#include "reports/mkt/mkt_definition.h"
#include "reports/mkt/mkt_lines.h"
#include "reports/print/ui/preview_form.h"
#include "support/test_paths_qt.h"

#include <QAction>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QToolBar>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace mainwindow_test {
namespace {

namespace kind = foundation::transmit_kind;
namespace mkt = reports::mkt;
using foundation::text::GetText;

const QString kVrg7 = testpaths::qBinary("/bin/VRG7");
// Generous bounds: they only end a failing run on a loaded machine.
constexpr int kStepLimitMs = 120000;

// One logger with one temperature channel, as the demo fixture describes its network.
const QByteArray kNetwork = R"({
  "sensors": [{"number": 151, "name": "Kühlraum", "english": "Cold store", "unit": "°C", "decimals": 2}],
  "units": [{"index": 1, "name": "°C", "code": "GC"}],
  "devices": [{"canId": 1, "type": 1, "channels": [
    {"channel": 1, "loggingMode": 1, "storageMode": 1, "value": 21000, "name": "Kühlraum", "sensor": 151,
     "unit": "°C", "decimals": 2}]}]
})";

std::int32_t marchSecs(int day, int hour = 0) {
    return foundation::time::rlm().ConvertDateTimeToSecs(3, day, 0, 0, hour, 2024);
}

// Serves this process's events (the job copy's answers arrive on them) until done() holds; false when
// the bound ran out first.
template <typename Done>
bool serveUntil(Done done, int limitMs = kStepLimitMs) {
    const QDeadlineTimer deadline(limitMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
}

struct Heard {
    std::int32_t code;
    QString text;
    bool operator==(const Heard&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Heard& h) {
    return out << h.code << " \"" << h.text.toStdString() << '"';
}

// Where a tool bar command of the preview sits in its window: a preview of this process, laid out
// from the same position settings the job copy reads, without showing it on the screen.
struct PreviewCommands {
    QPoint print;
    QPoint close;
};

PreviewCommands previewCommandsAt() {
    reports::print::TfrmPreviewForm twin;
    twin.setAttribute(Qt::WA_DontShowOnScreen);
    twin.show();
    const auto centre = [&twin](const char* name) {
        QWidget* button = twin.toolBar()->widgetForAction(twin.findChild<QAction*>(QLatin1String(name)));
        return button && button->isVisible() ? button->mapTo(&twin, button->rect().center()) : QPoint(-1, -1);
    };
    return {centre("actPrint"), centre("actClose")};
}

class MktJobProgram : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        dataFolder = foundation::settings::welcherPfad(1, true) + QLatin1Char('/');
        pdfFolder = folder() + QStringLiteral("pdf/");
        ASSERT_NO_FATAL_FAILURE(writeDayFiles());
        // The preview's place on the screen, in the settings of this process and of the program, so
        // that the buttons are where this test finds them. The twin stores its own position when it
        // closes.
        commands = placedPreviewCommands(QString());
        placedPreviewCommands(programIni());
        foundation::settings::fWriteIniString(programIni(), "PRINTER", "PdfFolder", pdfFolder);
    }

    // The settings file of the program (not of this test process).
    QString programIni() const { return folder() + QStringLiteral("VRG7.INI"); }

    // With no file: this process's settings and where the preview's commands are.
    static PreviewCommands placedPreviewCommands(const QString& file) {
        for (const auto& [key, value] : {std::pair{"Left", 0}, {"Top", 0}, {"Width", 1200}, {"Height", 900}}) {
            if (file.isEmpty())
                foundation::settings::WriteIniLongInt("PREVIEW", key, value);
            else
                foundation::settings::fWriteIniLongInt(file, "PREVIEW", key, value);
        }
        return file.isEmpty() ? previewCommandsAt() : PreviewCommands{};
    }

    // The day files 1 and 2 March 2024, a sample an hour: 20 °C on the first day, 30 °C on the second;
    // and the MKT definition "Lager" of the line over 1 to 2 March.
    void writeDayFiles() {
        const QString fixture = folder() + QStringLiteral("fixture.json");
        writeFile(fixture, kNetwork);
        measuring::list::LoggerLineList lineList(measuring::list::MultiLine());
        logger::loggerServices().lineList = &lineList;
        QString error;
        demodoc::DemoNetwork network;
        const QJsonObject json = QJsonDocument::fromJson(kNetwork).object();
        ASSERT_TRUE(demodoc::writeDemoTables(json, folder(), &error)) << error.toStdString();
        ASSERT_TRUE(demodoc::prepareDemoNetwork(fixture, folder(), 3600, network, &error)) << error.toStdString();
        measuring::line::TDLine* line = measuring::list::MultiLine().FindALineByDeviceAndChannel(1, 1);
        ASSERT_NE(line, nullptr);
        for (const int day : {1, 2}) {
            measuring::list::MultiLine().deleteAllDaten();
            for (int hour = 0; hour < 24; ++hour) {
                measuring::line::TWertRecord r;
                measuring::line::BelegeWertRecord(r, marchSecs(day, hour), 0, day == 1 ? 20.0 : 30.0);
                line->AddDatenNoAction(line->getAnzahl() + 1, r);
            }
            ASSERT_TRUE(mainwindow::writeDocumentFile(dataFolder + QStringLiteral("24_03_0%1.vrg").arg(day),
                                                      mainwindow::DocumentLayout::Whole,
                                                      foundation::time::kInvalidTime,
                                                      foundation::time::kInvalidTime, false, &error))
                << error.toStdString();
        }
        const std::unique_ptr<mkt::MktLineSource> source = mkt::mktLinesOf(measuring::list::MultiLine());
        mkt::TMKTSaveClass& definition = mkt::MktSaveClass();
        definition.SetLineSource(source.get());
        definition.SetLineList({measuring::line::TDLineView(*line)});
        definition.SetTimeList({{marchSecs(1), marchSecs(2)}});
        definition.SetMKTName(QStringLiteral("Lager"));
        EXPECT_TRUE(definition.SaveMKTConfig());
        mkt::FreeMktSaveClass();
        logger::loggerServices().lineList = nullptr;
        measuring::list::MultiLine().FreeListe();
    }

    // Starts the job copy as the first instance starts it, answering on this process's channel.
    void startJobCopy() {
        channel = foundation::app::openInstanceChannel();
        ASSERT_NE(channel, nullptr);
        channel->setHandler([this](const platform::ChannelMessage& m) {
            heard.push_back({m.kind, foundation::app::transmittedText(m)});
        });
        mainwindow::writeMktReportJob(
            mainwindow::jobFilePath(mainwindow::kMktJobFile),
            mainwindow::MktReportJob{QStringLiteral("Lager"), {}, QStringLiteral("Anna"), channel->name()});
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VRG_PROGRAM_DIR", folder());
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(kVrg7, mainwindow::mktJobArguments());
        ASSERT_TRUE(program.waitForStarted(30000));
    }
    // The job copy's exit code once it ended by itself; -1 when it did not.
    int exitCode() {
        if (!serveUntil([this] { return program.state() == QProcess::NotRunning; })) {
            program.kill();
            program.waitForFinished();
            return -1;
        }
        return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    }

    // The preview's window, found as soon as it is shown; empty when it never was.
    QString previewWindow() {
        QProcess search;
        search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--sync"),
                                                 QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                                 QStringLiteral("MKT Stabilit")});
        // A job copy that ended never shows it.
        serveUntil([this, &search] {
            return search.state() == QProcess::NotRunning || program.state() == QProcess::NotRunning;
        });
        if (search.state() != QProcess::NotRunning) {
            search.kill();
            search.waitForFinished();
            return {};
        }
        return QString::fromLatin1(search.readAllStandardOutput()).split(QLatin1Char('\n')).value(0).trimmed();
    }
    static bool click(const QString& window, QPoint at) {
        return QProcess::execute(QStringLiteral("xdotool"),
                                 {QStringLiteral("mousemove"), QStringLiteral("--sync"), QStringLiteral("--window"),
                                  window, QString::number(at.x()), QString::number(at.y())}) == 0 &&
               QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")}) == 0;
    }
    QStringList printouts() const { return QDir(pdfFolder).entryList({QStringLiteral("print-*.pdf")}, QDir::Files); }

    QString dataFolder;
    QString pdfFolder;
    PreviewCommands commands;
    std::unique_ptr<platform::InstanceChannel> channel;
    std::vector<Heard> heard;
    QProcess program;
};

TEST_F(MktJobProgram, TheJobCopyReportsEveryStepAndItsReportPrintsFromThePreview) {
    ASSERT_NE(commands.print, QPoint(-1, -1));
    ASSERT_NE(commands.close, QPoint(-1, -1));
    ASSERT_NO_FATAL_FAILURE(startJobCopy());

    const QString window = previewWindow();
    ASSERT_FALSE(window.isEmpty()) << "the preview was not shown";
    ASSERT_TRUE(click(window, commands.print));
    ASSERT_TRUE(serveUntil([this] { return !printouts().isEmpty(); })) << "nothing was printed";
    ASSERT_TRUE(click(window, commands.close));
    EXPECT_EQ(exitCode(), mainwindow::kMktJobSucceeded);

    const QString load = GetText(1927, "StResMKTLoad") + QLatin1Char(' ');
    EXPECT_EQ(heard, (std::vector<Heard>{{kind::kProgressText, load + "24_03_01.vrg"},
                                         {kind::kProgressText, load + "24_03_02.vrg"},
                                         {kind::kProgressText, GetText(1928, "StResMKTSort")},
                                         {kind::kProgressText, GetText(1924, "StResMKTGenerate")},
                                         {kind::kHideCancel, ""},
                                         {kind::kProgressText, GetText(1925, "StResMKTShow")},
                                         {kind::kBringToTop, ""},
                                         {kind::kStartMktCloseTimer, ""},
                                         {kind::kProgressText, GetText(1926, "StResMKTClose")}}));

    ASSERT_EQ(printouts(), QStringList{QStringLiteral("print-0001.pdf")});
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfFolder + "print-0001.pdf", "-"});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString report = QString::fromUtf8(text.readAllStandardOutput());
    // The head, the channel, the period asked for and the period the samples cover, and the MKT.
    for (const char* expected : {"^MKT Stabilitätsreport", "Ausgedruckt von:\\s+Anna", "Kanal:.*Kühlraum",
                                 "Auswertezeitraum:\\s+01\\.03\\.2024 -> 02\\.03\\.2024",
                                 "Tatsächlicher Zeitraum:\\s+01\\.03\\.2024 -> 02\\.03\\.2024",
                                 "MKT-Wert:\\s+26\\.26 °C"}) {
        const QRegularExpression line(QString::fromUtf8(expected), QRegularExpression::MultilineOption);
        EXPECT_TRUE(report.contains(line)) << expected << "\n" << report.toStdString();
    }
}

TEST_F(MktJobProgram, ADayFileThatCannotBeLoadedEndsTheJobWithCode8) {
    // The second day file cut short after its head.
    QFile second(dataFolder + "24_03_02.vrg");
    ASSERT_TRUE(second.open(QIODevice::ReadWrite));
    ASSERT_TRUE(second.resize(second.size() / 2));
    second.close();
    ASSERT_NO_FATAL_FAILURE(startJobCopy());
    EXPECT_EQ(exitCode(), mainwindow::kMktJobFailed);

    const QString load = GetText(1927, "StResMKTLoad") + QLatin1Char(' ');
    ASSERT_EQ(heard.size(), 4u) << ::testing::PrintToString(heard);
    EXPECT_EQ(std::vector<Heard>(heard.begin(), heard.begin() + 3),
              (std::vector<Heard>{{kind::kProgressText, load + "24_03_01.vrg"},
                                  {kind::kProgressText, load + "24_03_02.vrg"},
                                  {kind::kProgressText, GetText(1928, "StResMKTSort")}}));
    EXPECT_EQ(heard[3].code, kind::kErrorText);
    EXPECT_TRUE(heard[3].text.startsWith(QStringLiteral("std::runtime_error. \"") + dataFolder + "24_03_02.vrg: "))
        << heard[3].text.toStdString();
    EXPECT_TRUE(printouts().isEmpty());
}

}  // namespace
}  // namespace mainwindow_test
