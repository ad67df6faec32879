/*
 * Checks the marker by which a starting program instance learns whether another one is running.
 * Most tests start real child processes that share one temporary runtime folder; each reports
 * "alone" or "another" and keeps its marker until it is finished or killed. The last two tests
 * work in the test process itself, on a marker that cannot be taken and on the choice of the
 * marker's path.
 */
#include "foundation/app/instance_marker.h"

#include "foundation/app/probe_process_support.h"
#include "platform/qt_test_app.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace foundation::app {
namespace {

using appsvc_test::finishProbe;
using appsvc_test::readProbeLine;
using appsvc_test::startProbe;

class InstanceMarkerTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::coreApp();
        // A fatal failure in SetUp keeps the test body from running, so no probe starts with an
        // unusable folder.
        ASSERT_TRUE(runtime_.isValid());
    }

    // A program instance that holds its marker until it is finished; what it saw at start in seen.
    std::unique_ptr<QProcess> startInstance(QString& seen) {
        // Every test has its own runtime folder, so instances outside the test cannot change the
        // answer.
        auto probe = startProbe({"instance"}, {"XDG_RUNTIME_DIR=" + runtime_.path()});
        // seen stays empty when the probe does not start or prints nothing in time, and then
        // matches neither expected word.
        seen = probe ? readProbeLine(*probe) : QString();
        return probe;
    }

    QTemporaryDir runtime_;
};

TEST_F(InstanceMarkerTest, EveryRunningInstanceKeepsTheMarkerUntilTheLastOneHasEnded) {
    QString seen;
    auto first = startInstance(seen);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(seen, "alone");

    auto second = startInstance(seen);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(seen, "another");

    // The first one goes; the second still runs, so a third one is not alone either.
    EXPECT_EQ(finishProbe(*first), 0);
    auto third = startInstance(seen);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(seen, "another");

    EXPECT_EQ(finishProbe(*second), 0);
    EXPECT_EQ(finishProbe(*third), 0);
    auto fourth = startInstance(seen);
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(seen, "alone");
    EXPECT_EQ(finishProbe(*fourth), 0);
}

TEST_F(InstanceMarkerTest, ACrashedInstanceLeavesNoMarkerBehind) {
    QString seen;
    auto crashed = startInstance(seen);
    ASSERT_NE(crashed, nullptr);
    ASSERT_EQ(seen, "alone");
    // On Unix kill() sends SIGKILL, so the probe gets no chance to clean up. Waiting for its end
    // makes sure it is gone before the next one starts.
    crashed->kill();
    crashed->waitForFinished();

    auto next = startInstance(seen);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(seen, "alone");
    EXPECT_EQ(finishProbe(*next), 0);
}

TEST_F(InstanceMarkerTest, ManyInstancesStartingTogetherSeeExactlyOneFirst) {
    // All start at once: the guard must keep two of them from both taking themselves for the first.
    std::vector<std::unique_ptr<QProcess>> probes;
    // This loop only starts the probes. Reading an answer here would make each start wait for the
    // one before.
    for (int i = 0; i < 8; ++i) {
        probes.push_back(startProbe({"instance"}, {"XDG_RUNTIME_DIR=" + runtime_.path()}));
        ASSERT_NE(probes.back(), nullptr);
    }
    // All answers are read before any probe is finished. If one ended earlier, a slow starter
    // could rightly find itself alone and the count would exceed one.
    int alone = 0;
    for (auto& probe : probes) {
        const QString seen = readProbeLine(*probe);
        ASSERT_TRUE(seen == "alone" || seen == "another") << seen.toStdString();
        alone += seen == "alone";
    }
    for (auto& probe : probes) {
        EXPECT_EQ(finishProbe(*probe), 0);
    }
    EXPECT_EQ(alone, 1);
}

TEST_F(InstanceMarkerTest, AMarkerThatCannotBeTakenCountsAsAlone) {
    // The parent folders do not exist, so the file cannot be created. The marker then reports no
    // other instance instead of blocking the start.
    InstanceMarker marker(runtime_.filePath("no/such/folder/marker.lock"));
    EXPECT_FALSE(marker.held());
    EXPECT_FALSE(marker.anotherInstanceRunning());
}

TEST_F(InstanceMarkerTest, TheMarkerLivesInTheRuntimeFolderElseInTheTemporaryFolderPerUser) {
    // The environment belongs to the whole test process, so the old value is kept and put back at
    // the end; if there was none, the variable stays unset.
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()));
    EXPECT_EQ(instanceMarkerFile(), runtime_.filePath("Varnel VRG7.EXE.lock"));
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(instanceMarkerFile(),
              QDir(QDir::tempPath()).filePath(QStringLiteral("Varnel VRG7.EXE.%1.lock").arg(::getuid())));
    if (!saved.isEmpty()) {
        qputenv("XDG_RUNTIME_DIR", saved);
    }
}

}  // namespace
}  // namespace foundation::app
