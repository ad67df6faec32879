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

TEST_F(JobProgram, AnEmailJobWritesTheAttachmentOfItsRangeFromTheCurrentFile) {
    // The current file is the day file of its samples (100, 110, ... 190), so the day files list it
    // again (that it is then loaded only once shows in the jobs' own tests: a second load leaves the
    // same lines and samples).
    std::int32_t start = 0;
    std::int32_t end = 0;
    const QString dataFolder = foundation::settings::welcherPfad(1, true);
    const QString current =
        QDir(dataFolder)
            .filePath(foundation::time::ErmittleDateiname(foundation::time::kPeriodDay, 100, start, end) +
                      ".VRG");
    std::size_t lines = 0;
    {
        mainwindow::ProgramObjects objects{QStringList{}};
        ASSERT_TRUE(objects.eventStoreConnected());
        SilentDocumentHost host;
        mainwindow::TDocuments documents(host);
        documents.ZustandNeu();
        buildSetUp(10);
        lines = measuring::list::MultiLine().snapshot().size();
        documents.setName(current);
        ASSERT_TRUE(documents.SpeichereDatei());
    }
    const QString jobFile = folder() + "email_attach.ini";
    foundation::settings::fWriteIniLongInt(jobFile, "Settings", "Fehlerstart", 160);
    foundation::settings::fWriteIniLongInt(jobFile, "Settings", "TB", 30);
    foundation::settings::fWriteIniString(jobFile, "Settings", "Aktfile", current);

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

}  // namespace
}  // namespace mainwindow_test
