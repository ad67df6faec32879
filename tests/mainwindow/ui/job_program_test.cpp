// The program VRG7 started as a job instance, as the first instance or the e-mail component starts
// it: it does its job, answers and ends by itself.

#include "mainwindow/document_samples_support.h"

#include "diagrams/ui/dia_factory.h"
#include "diagrams/ui/multi_dia.h"
#include "diagrams/ui/yt_diag.h"
#include "foundation/app/transmit_data.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/services.h"
#include "foundation/settings/folders.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/program_dir_fixture.h"
#include "foundation/time/periods.h"
#include "mainwindow/documents/document_blocks.h"
#include "mainwindow/documents/documents.h"
#include "mainwindow/program/main_services.h"
#include "mainwindow/program/program_objects.h"
#include "support/test_paths_qt.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace mainwindow_test {
namespace {

const QString kJobProgram = testpaths::qBinary("/bin/VRG7");

class JobProgram : public ProgramDirTest {
protected:
    static void SetUpTestSuite() { dialogs_test::ensureApplication(); }

    // Runs the program with the arguments in this program folder, serving events meanwhile (the
    // program's answers come on this process's channel); its exit code, or -1 when it did not end.
    int runJobProgram(const QStringList& arguments) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VRG_PROGRAM_DIR", folder());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        QProcess program;
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(kJobProgram, arguments);
        if (!program.waitForStarted(10000))
            return -1;
        const QDeadlineTimer limit(60000);
        while (program.state() != QProcess::NotRunning && !limit.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            program.waitForFinished(20);
        }
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
            return -1;
        }
        return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    }
};

TEST_F(JobProgram, AnEventPrintoutJobAnswersCode20AndEnds) {
    auto channel = foundation::app::openInstanceChannel();
    ASSERT_NE(channel, nullptr);
    std::vector<std::pair<std::int32_t, QString>> heard;
    channel->setHandler([&](const platform::ChannelMessage& m) {
        heard.emplace_back(m.kind, foundation::app::transmittedText(m));
    });
    const QString jobFile = folder() + "PrintEvents.Ini";
    foundation::settings::fWriteIniString(jobFile, "Settings", "WNDHandle", channel->name());
    foundation::settings::fWriteIniLongInt(jobFile, "Files", "Count", 0);
    // Without a document the single-channel page is empty; it goes into a file, not to a printer.
    foundation::settings::fWriteIniString(folder() + "VRG7.INI", "PRINTER", "PdfFolder", folder() + "pdf/");
    EXPECT_EQ(runJobProgram({"/EVPR", jobFile}), 0);
    EXPECT_EQ(heard, (std::vector<std::pair<std::int32_t, QString>>{
                         {foundation::transmit_kind::kEventPrintoutDone, QStringLiteral(" ")}}));
}

// The current file of an e-mail job: the day file of its samples (100, 110, ... 190) with two lines of
// one logger; the number of lines it holds.
std::size_t writeEmailCurrentFile(QString& current) {
    std::int32_t start = 0;
    std::int32_t end = 0;
    const QString dataFolder = foundation::settings::welcherPfad(1, true);
    current =
        QDir(dataFolder)
            .filePath(foundation::time::ErmittleDateiname(foundation::time::kPeriodDay, 100, start, end) +
                      ".VRG");
    mainwindow::ProgramObjects objects{QStringList{}};
    EXPECT_TRUE(objects.eventStoreConnected());
    mainwindow::DocumentHost host;
    mainwindow::TDocuments documents(host);
    documents.ZustandNeu();
    buildSetUp(10);
    const std::size_t lines = measuring::list::MultiLine().snapshot().size();
    documents.setName(current);
    EXPECT_TRUE(documents.SpeichereDatei());
    return lines;
}

void writeEmailJob(const QString& jobFile, const QString& current) {
    foundation::settings::fWriteIniLongInt(jobFile, "Settings", "Fehlerstart", 160);
    foundation::settings::fWriteIniLongInt(jobFile, "Settings", "TB", 30);
    foundation::settings::fWriteIniString(jobFile, "Settings", "Aktfile", current);
}

TEST_F(JobProgram, AnEmailJobWritesTheAttachmentOfItsRangeFromTheCurrentFile) {
    // The current file is the day file of its samples, so the day files list it again (that it is
    // then loaded only once shows in the jobs' own tests: a second load leaves the same lines and
    // samples).
    QString current;
    const std::size_t lines = writeEmailCurrentFile(current);
    writeEmailJob(folder() + "email_attach.ini", current);

    EXPECT_EQ(runJobProgram({"/EMAIL"}), 0);

    mainwindow::ProgramObjects objects{QStringList{}};
    mainwindow::DocumentHost host;
    mainwindow::TDocuments documents(host);
    documents.setName(folder() + "EmailAttachment.vrg");
    ASSERT_TRUE(documents.OeffneDatei());
    EXPECT_EQ(measuring::list::MultiLine().snapshot().size(), lines);
    const auto samples = allSamples();
    for (const auto& [time, value] : samples) {
        EXPECT_GE(time, 130);
        EXPECT_LE(time, 160);
    }
    // Two lines with 130, 140, 150 and 160 each.
    EXPECT_EQ(samples.size(), 8u);
    documents.ZustandNeu();
}

// With only the error's channel asked for, the attachment keeps that line and its channel alone; a
// sensor that names no line keeps the whole document.
TEST_F(JobProgram, AnEmailJobForTheErrorChannelKeepsOnlyThatLine) {
    QString current;
    const std::size_t allLines = writeEmailCurrentFile(current);
    const struct {
        const char* sensor;
        std::size_t lines;
        std::size_t samples;
    } cases[] = {{"1=2", 1, 4}, {"1=9", allLines, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sensor);
        const QString jobFile = folder() + "email_attach.ini";
        writeEmailJob(jobFile, current);
        foundation::settings::fWriteIniString(jobFile, "Settings", "Sensor", QString::fromLatin1(c.sensor));
        foundation::settings::fWriteIniBoolean(jobFile, "Settings", "OnlyErrorChannel", true);
        QFile::remove(folder() + "EmailAttachment.vrg");

        EXPECT_EQ(runJobProgram({"/EMAIL"}), 0);

        mainwindow::ProgramObjects objects{QStringList{}};
        mainwindow::DocumentHost host;
        mainwindow::TDocuments documents(host);
        documents.setName(folder() + "EmailAttachment.vrg");
        ASSERT_TRUE(documents.OeffneDatei());
        const auto lines = measuring::list::MultiLine().snapshot();
        EXPECT_EQ(lines.size(), c.lines);
        EXPECT_EQ(allSamples().size(), c.samples);
        if (c.lines == 1) {
            EXPECT_EQ(lines[0]->getGeraet(), 1);
            EXPECT_EQ(lines[0]->getKanalNumber(), 2);
        }
        documents.ZustandNeu();
    }
}

// The printouts of the job copies go into PDF files ([PRINTER] PdfFolder): a document with a Y/t
// diagram of its first line, written here with a manager of this process.
class PrintJobProgram : public JobProgram {
protected:
    void SetUp() override {
        JobProgram::SetUp();
        pdfFolder = folder() + "pdf/";
        foundation::settings::fWriteIniString(programIni(), "PRINTER", "PdfFolder", pdfFolder);
    }
    // The document and how many of its lines are active.
    int writeDocumentWithDiagram(const QString& file) {
        mainwindow::ProgramObjects objects{QStringList{}};
        mainwindow::DocumentHost host;
        mainwindow::TDocuments documents(host);
        documents.ZustandNeu();
        buildSetUp(10);
        diagrams::ui::registerYtDiagram();
        int active = 0;
        {
            diagrams::ui::TMultiDia multi(nullptr);
            auto* d = qobject_cast<diagrams::ui::TDiag*>(multi.AddDia(0, false, false));
            const auto lines = measuring::list::MultiLine().snapshot();
            for (const auto& line : lines)
                active += measuring::line::TDLineView(*line).IstKanalAktiviert(true) ? 1 : 0;
            d->InitAddALine();
            d->AddALine(lines.front().get());
            d->DoneAddALine();
            mainwindow::documentBlockHooks().saveDiagramList = [&multi](QIODevice& stream) { return multi.SaveToFile(stream); };
            documents.setName(file);
            EXPECT_TRUE(documents.SpeichereDatei());
            mainwindow::documentBlockHooks().saveDiagramList = nullptr;
        }
        diagrams::ui::registerDiagramKind(0, nullptr);
        documents.ZustandNeu();
        return active;
    }
    // The page count of each PDF the copy wrote, in order.
    std::vector<int> pdfPages() const {
        std::vector<int> pages;
        for (const QString& name : QDir(pdfFolder).entryList({"print-*.pdf"}, QDir::Files, QDir::Name)) {
            QProcess info;
            info.start("pdfinfo", {pdfFolder + name});
            info.waitForFinished(30000);
            const auto m = QRegularExpression("Pages:\\s+(\\d+)").match(QString::fromUtf8(info.readAllStandardOutput()));
            pages.push_back(m.hasMatch() ? m.captured(1).toInt() : -1);
        }
        return pages;
    }
    // The settings of the program (not of this test process).
    QString programIni() { return folder() + "VRG7.INI"; }
    QString pdfFolder;
};

TEST_F(PrintJobProgram, AFileChangeJobPrintsTheDocumentsYtDiagramAndEnds) {
    const QString document = folder() + "halle.vrg";
    writeDocumentWithDiagram(document);
    EXPECT_EQ(runJobProgram({"/FCP", document}), 0);
    // No events: the event lists add no printout.
    ASSERT_EQ(pdfPages(), (std::vector<int>{1}));
    QProcess text;
    text.start("pdftotext", {pdfFolder + "print-0001.pdf", "-"});
    text.waitForFinished(30000);
    EXPECT_FALSE(QString::fromUtf8(text.readAllStandardOutput()).trimmed().isEmpty()) << "the diagram's page";
}

TEST_F(PrintJobProgram, TheCustomerJobPrintsOnePagePerActiveLine) {
    const QString document = folder() + "halle.vrg";
    const int active = writeDocumentWithDiagram(document);
    ASSERT_GE(active, 2);
    const QString jobFile = folder() + "rpd_fcp.Ini";
    foundation::settings::fWriteIniString(jobFile, "FCPSETTINGS", "FileName", document);
    foundation::settings::fWriteIniLongInt(jobFile, "FCPSETTINGS", "IntervallStart", 120);
    foundation::settings::fWriteIniLongInt(jobFile, "FCPSETTINGS", "IntervallEnde", 160);
    foundation::settings::fWriteIniBoolean(programIni(), "DNMFCP", "SKAL2INT", true);
    EXPECT_EQ(runJobProgram({"/RPDFCP"}), 0);
    EXPECT_EQ(pdfPages(), (std::vector<int>{active}));
}

TEST_F(PrintJobProgram, AnEventJobPrintsTheLinesPageAndAnswers) {
    const QString document = folder() + "halle.vrg";
    writeDocumentWithDiagram(document);
    auto channel = foundation::app::openInstanceChannel();
    ASSERT_NE(channel, nullptr);
    int answers = 0;
    channel->setHandler([&](const platform::ChannelMessage&) { ++answers; });
    const QString jobFile = folder() + "PrintEvents.Ini";
    foundation::settings::fWriteIniString(jobFile, "Settings", "WNDHandle", channel->name());
    foundation::settings::fWriteIniLongInt(jobFile, "Settings", "Von", 100);
    foundation::settings::fWriteIniLongInt(jobFile, "Settings", "Bis", 190);
    foundation::settings::fWriteIniLongInt(jobFile, "Files", "Count", 1);
    foundation::settings::fWriteIniString(jobFile, "Files", "0", document);
    EXPECT_EQ(runJobProgram({"/EVPR", jobFile}), 0);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(pdfPages(), (std::vector<int>{1}));
}

}  // namespace
}  // namespace mainwindow_test
