/*
 * Brackets each print test: set-up runs the base fixture first and tear-down runs it last. In
 * between, the printer query is answered by a closure, which a test can replace at any point by
 * installing another list.
 */
#include "print_test_support.h"

#include "foundation/dialogs/dialog_test_support.h"
#include "reports/print/ui/my_vpe.h"
#include "support/test_paths_qt.h"

#include <QDir>
#include <QLocale>
#include <QProcess>

namespace reports::print {

void PrintLayerTest::SetUp() {
    ProgramDirTest::SetUp();
    dialogs_test::ensureApplication();
    QLocale::setDefault(QLocale::c());
    installPrinters({}, {});
}

void PrintLayerTest::TearDown() {
    EXPECT_EQ(MyVPE(), nullptr) << "a print job outlived its test";
    setInstalledPrintersForTesting(nullptr);
    ProgramDirTest::TearDown();
}

void PrintLayerTest::installPrinters(const QStringList& names, const QString& systemDefault) {
    // Captured by value, so the closure stays valid after the caller's arguments are gone.
    setInstalledPrintersForTesting([names, systemDefault] {
        return InstalledPrinters{names, systemDefault};
    });
}

QString PrintLayerTest::screenshotFolder() {
    const QString folder = testpaths::qBinary("/screenshots");
    QDir().mkpath(folder);
    return folder;
}

QString PrintLayerTest::runTool(const QString& program, const QStringList& arguments) {
    QProcess tool;
    tool.start(program, arguments);
    const bool finished = tool.waitForFinished(60000);
    // `finished` is tested first: exit status and code count only once the process has ended
    // within the 60000 ms.
    EXPECT_TRUE(finished && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0)
        << qPrintable(program) << ": " << tool.readAllStandardError().toStdString();
    return QString::fromUtf8(tool.readAllStandardOutput());
}

}  // namespace reports::print
