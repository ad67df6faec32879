// The file information dialog: shows the set-up's title, editor and comment; OK stores what was
// edited (cut to 255 characters), cancel leaves the set-up as it was.

#include "diagrams/ui/file_info_dialog.h"

#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/settings/program_dir_fixture.h"
#include "logger/setup/darudezo.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace diagrams::ui {
namespace {

class FileInfoDialog : public ProgramDirTest {
protected:
    // The application has to exist before a test builds the dialog, and the texts are set afresh
    // so that no test depends on another's edits.
    void SetUp() override {
        ProgramDirTest::SetUp();
        dialogs_test::ensureApplication();
        setup.setFileComment({"erste Zeile", "zweite Zeile"});
        setup.SetTitle("Kühlhaus 3");
        setup.setBearbeiter("Meier");
    }
    // A reference, not a copy: what the dialog stores is seen directly by the checks.
    logger::setup::DArudezo& setup = logger::setup::MeasurementSetup();
};

TEST_F(FileInfoDialog, OkStoresTheEditsAndCancelKeepsTheSetUp) {
    {
        TfrmFileInfo dialog(&setup);
        EXPECT_EQ(dialog.titleEdit()->text(), "Kühlhaus 3");
        EXPECT_EQ(dialog.editorEdit()->text(), "Meier");
        EXPECT_EQ(dialog.commentEdit()->toPlainText(), "erste Zeile\nzweite Zeile");
        dialog.titleEdit()->setText("verworfen");
        dialog.commentEdit()->setPlainText("verworfen");
        dialog.reject();
    }
    // Checked after the first dialog is destroyed, so neither reject nor its destruction may have
    // stored the discarded texts.
    EXPECT_EQ(setup.GetTitle(), "Kühlhaus 3");
    EXPECT_EQ(setup.getFileComment(), (QStringList{"erste Zeile", "zweite Zeile"}));

    TfrmFileInfo dialog(&setup);
    dialog.titleEdit()->setText("Kühlhaus 4");
    dialog.editorEdit()->setText("Schulz");
    // The cut applies to each line, not to the whole comment: the 300 characters become 255,
    // whereas cutting the joined text would leave 251 after "neu" and the line break.
    const QString longLine(300, QLatin1Char('x'));
    dialog.commentEdit()->setPlainText("neu\n" + longLine);
    dialog.OkClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(setup.GetTitle(), "Kühlhaus 4");
    EXPECT_EQ(setup.getBearbeiter(), "Schulz");
    EXPECT_EQ(setup.getFileComment(), (QStringList{"neu", longLine.left(255)}));
    EXPECT_EQ(dialog.titleEdit()->maxLength(), 80);
    EXPECT_EQ(dialog.editorEdit()->maxLength(), 80);
    // OkClick was called on a dialog not yet shown; it is shown now only for the screenshot.
    dialog.show();
    dialogs_test::saveScreenshot(&dialog, "file_info_dialog");
}

}  // namespace
}  // namespace diagrams::ui
