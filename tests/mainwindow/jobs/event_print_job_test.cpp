// The "/EVPR" copy reads the job file the queuing instance wrote and answers on that instance's
// channel.

#include "mainwindow/main_core_support.h"

#include "events/eventlog/event_print_jobs.h"
#include "foundation/app/transmit_data.h"
#include "foundation/settings/ini.h"
#include "mainwindow/jobs/event_print_job.h"
#include "mainwindow/program/main_services.h"

#include <QFile>

#include <gtest/gtest.h>

namespace mainwindow_test {
namespace {

using namespace mainwindow;

using EventPrintJobFile = ProgramTest;

TEST_F(EventPrintJobFile, TheCopyReadsTheQueuedJobAndItsAnswerReachesTheQueuingWindow) {
    int finished = 0;
    mainServices().windows.eventPrintoutFinished = [&finished] { ++finished; };
    start();
    ASSERT_FALSE(core->channelName().isEmpty());

    const QString file = folder() + QStringLiteral("PrintEvents.Ini");
    const QStringList files{"/data/Tag 1.VRG", "/data/Woche 1.VRG"};
    // The larger time is passed first, yet the job reads back with from 1000 and to 5000. 7 and 42
    // return as the line and event handles.
    events::eventlog::writeExchangeFile(file, {5000, 1000, 7, 42}, core->channelName(), files);

    const EventPrintJob job = readEventPrintJob(file);
    EXPECT_EQ(job.from, 1000);
    EXPECT_EQ(job.to, 5000);
    EXPECT_EQ(job.lineHandle, 7);
    EXPECT_EQ(job.eventHandle, 42);
    EXPECT_EQ(job.files, files);
    EXPECT_EQ(job.answerChannel, core->channelName());

    // The answer needs a sender name other than the receiver's, so a second channel is opened in
    // the same process.
    auto copy = foundation::app::openInstanceChannel();  // stands for the copy's own channel
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(reportEventPrintDone(job, copy->name()));
    // The queuing side handles the answer while events are pumped, so the count is checked after
    // this.
    pump();
    EXPECT_EQ(finished, 1);
}

TEST_F(EventPrintJobFile, AFileWithoutAChannelGivesTheDefaultsAndNoAnswer) {
    const QString file = folder() + QStringLiteral("PrintEvents.Ini");
    // The null string leaves the WNDHandle key out, while "-1" writes it explicitly. Both must
    // read as an empty channel.
    for (const QString& handle : {QString(), QStringLiteral("-1")}) {
        QFile::remove(file);
        // Two files are announced but just key 1 is written. Keys count from 0, so entry 0 reads
        // as an empty string and stays in the list, which keeps /data/b.VRG at index 1.
        foundation::settings::fWriteIniLongInt(file, "Files", "Count", 2);
        foundation::settings::fWriteIniString(file, "Files", "1", "/data/b.VRG");
        if (!handle.isNull())
            foundation::settings::fWriteIniString(file, "Settings", "WNDHandle", handle);
        const EventPrintJob job = readEventPrintJob(file);
        EXPECT_EQ(job.from, 0);
        EXPECT_EQ(job.to, 0);
        EXPECT_EQ(job.lineHandle, -1);
        EXPECT_EQ(job.eventHandle, -1);
        EXPECT_EQ(job.files, (QStringList{QString(), "/data/b.VRG"}));
        EXPECT_TRUE(job.answerChannel.isEmpty()) << handle.toStdString();
        // With an empty answer channel the report returns false instead of sending.
        EXPECT_FALSE(reportEventPrintDone(job, QStringLiteral("VRG7-copy")));
    }
}

}  // namespace
}  // namespace mainwindow_test
