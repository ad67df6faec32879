// The program VRG7 started as a job instance, as the first instance or the e-mail component starts
// it: it does its job, answers and ends by itself.

#include "mainwindow/document_samples_support.h"

#include "foundation/app/transmit_data.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/services.h"
#include "foundation/settings/folders.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/program_dir_fixture.h"
#include "foundation/time/periods.h"
#include "mainwindow/documents.h"
#include "mainwindow/main_services.h"
#include "mainwindow/program_objects.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace mainwindow_test {
namespace {

const QString kJobProgram = QStringLiteral(VRG_BINARY_DIR "/bin/VRG7");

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
    EXPECT_EQ(runJobProgram({"/EVPR", jobFile}), 0);
    EXPECT_EQ(heard, (std::vector<std::pair<std::int32_t, QString>>{
                         {foundation::transmit_kind::kEventPrintoutDone, QStringLiteral(" ")}}));
}

class SilentDocumentHost final : public mainwindow::DocumentHost {};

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
    SilentDocumentHost host;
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
    SilentDocumentHost host;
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
        SilentDocumentHost host;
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

}  // namespace
}  // namespace mainwindow_test
