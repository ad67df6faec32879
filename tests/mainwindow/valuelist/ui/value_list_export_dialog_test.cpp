// The export button: the save dialog's choice is kept in [SYSTEM] EXPORT and folder kind 3, and a
// file that cannot be written is told to the user with its name.

#include "foundation/dialogs/dialog_test_support.h"

#include "foundation/settings/folders.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/program_dir_fixture.h"
#include "mainwindow/valuelist/ui/value_list_export_dialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace mainwindow::valuelist;

// One line of two rows.
class TwoRowList : public ShownValueList {
public:
    // Constant answers give the export something to write without a data file. The tests with this
    // list look at file names, settings and dialogs, not at the written values.
    int lineCount() const override { return 1; }
    int rowCount() const override { return 2; }
    QString description(int, int mask) const override { return QStringLiteral("K1 m%1").arg(mask); }
    QString statisticText(int, ShownStatistic) const override { return QStringLiteral("1.5"); }
    QString timeText(int row) const override { return QStringLiteral("t%1").arg(row); }
    QString valueText(int, int row) const override {
        return row == 0 ? QStringLiteral("1.0") : QStringLiteral("2.0");
    }
};

class ExportButton : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        dialogs_test::ensureApplication();
    }
    TwoRowList list;
};

TEST_F(ExportButton, TheSaveDialogsChoiceIsUsedAndKept) {
    ASSERT_TRUE(QDir().mkpath(folder() + "out"));
    const QString chosen = folder() + "out/Werte.xls";
    // Filled inside the handler and checked after ExportIt, because the dialog can be questioned
    // only while it is open.
    QString startFolder;
    QString startType;
    dialogs_test::whenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        startFolder = dialog->directory().absolutePath();
        startType = dialog->selectedNameFilter();
        dialogs_test::saveScreenshot(dialog, QStringLiteral("valuelist_export_dialog"));
        // The type is changed while the typed name keeps its .xls. The chosen type decides:
        // Werte.xls has to be written as Werte.TXT.
        dialog->selectNameFilter(QStringLiteral("ASCII Textdatei (*.TXT)"));
        // As a user does it: types the name and presses Save.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // Both object names belong to the widgets of Qt's own file dialog, so these lookups work
        // only as long as the dialog is not a native one of the platform.
        auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        ASSERT_NE(name, nullptr);
        ASSERT_NE(buttons, nullptr);
        name->setText(chosen);
        QPushButton* save = buttons->button(QDialogButtonBox::Save);
        ASSERT_NE(save, nullptr);
        ASSERT_TRUE(save->isEnabled());
        save->click();
    });
    // With an empty name ExportIt asks through the save dialog. The last test passes a name and a
    // kind instead.
    const ExportResult result = ui::ExportIt(nullptr, list, QString(), 0);
    EXPECT_EQ(QDir::cleanPath(startFolder), QDir::cleanPath(folder() + "Export"))
        << "the dialog opens in the export folder, made when missing";
    EXPECT_EQ(startType, QStringLiteral("Microsoft Excel 5.0 (*.XLS)")) << "[SYSTEM] EXPORT defaults to 1";
    EXPECT_EQ(result.fileName, folder() + "out/Werte.TXT");
    EXPECT_TRUE(QFile::exists(result.fileName));
    EXPECT_EQ(readExportKind(), kExportText);
    // Folder kind 3 has moved from Export to out, the folder of the chosen file, so the next
    // dialog can open there.
    EXPECT_EQ(QDir::cleanPath(foundation::settings::welcherPfad(3, false)),
              QDir::cleanPath(folder() + "out"));
}

TEST_F(ExportButton, CancellingTheDialogExportsNothing) {
    dialogs_test::whenModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    const ExportResult result = ui::ExportIt(nullptr, list, QString(), 0);
    // The empty file name is what tells the caller that nothing was exported.
    EXPECT_TRUE(result.fileName.isEmpty());
}

TEST_F(ExportButton, AFileThatCannotBeWrittenIsToldWithItsName) {
    QString shown;
    // Joins the texts of all labels, so the check does not depend on which of them holds the name.
    // done(0) then closes the message, and ExportIt can return.
    dialogs_test::whenModal([&shown](QWidget* modal) {
        for (const QLabel* label : modal->findChildren<QLabel*>())
            shown += label->text();
        qobject_cast<QDialog*>(modal)->done(0);
    });
    // The folder missing is not there, so the file cannot be created. The name is passed without
    // an extension, and the message has to show it with the .XLS that the kind adds.
    const ExportResult result = ui::ExportIt(nullptr, list, folder() + "missing/x", kExportExcel5);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_TRUE(shown.contains(folder() + "missing/x.XLS")) << shown.toStdString();
}

}  // namespace
