// The program VRG7 itself, started as a second process.

#include <QProcess>
#include "support/test_paths_qt.h"
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kProgram = testpaths::qBinary("/bin/VRG7");

TEST(Entry, AValueListInstanceWithoutItsExchangeFileEndsAtOnceWithExitCode0) {
    QTemporaryDir folder;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VRG_PROGRAM_DIR", folder.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    for (const QStringList& args : {QStringList{"/Y", folder.filePath("missing.ini")}, QStringList{"/y"}}) {
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(kProgram, args);
        ASSERT_TRUE(program.waitForStarted(10000));
        // A window would keep the process running: it ends by itself.
        ASSERT_TRUE(program.waitForFinished(20000)) << args.join(' ').toStdString();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
    }
}

}  // namespace
