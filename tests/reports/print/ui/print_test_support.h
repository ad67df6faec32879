#pragma once
// The fixture of the print layer's window tests: a fresh program folder, the application object, the
// C locale (decimal point) and a printer list of the test's choosing (none unless a test says so), so
// that no test depends on the printers of the machine it runs on.

#include "foundation/settings/program_dir_fixture.h"
#include "reports/print/ui/printer_setup.h"

#include <QString>
#include <QStringList>

namespace reports::print {

class PrintLayerTest : public ProgramDirTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The printers the program sees from now on.
    void installPrinters(const QStringList& names, const QString& systemDefault);

    // Where reviewable output goes: <build>/screenshots.
    static QString screenshotFolder();
    // Runs a poppler tool and returns what it wrote; fails the test when it cannot run.
    static QString runTool(const QString& program, const QStringList& arguments);
};

}  // namespace reports::print
