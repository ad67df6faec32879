// The programs' file dialogs in their detailed view: times of change in the program's numeric form
// (not the machine locale's month names), and columns that show their texts whole.
#include "foundation/dialogs/file_dialogs.h"

#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/text/lang.h"
#include "foundation/text/ui/cut_texts.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

using namespace foundation::dialogs;

// Qt keeps the file dialog's column widths in the user's settings and starts a dialog with them: the
// test's dialogs start from none (Qt's own widths), as on a machine where no file dialog was used yet.
class WithoutStoredDialogState {
public:
    WithoutStoredDialogState() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder_.path()); }
    ~WithoutStoredDialogState() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }
    WithoutStoredDialogState(const WithoutStoredDialogState&) = delete;
    WithoutStoredDialogState& operator=(const WithoutStoredDialogState&) = delete;

private:
    QTemporaryDir folder_;
};

// At the dialog's own size and at a size the user gives it, in the detailed view chosen before the
// dialog shows or switched to once the folder is read, the sizes, types and times show whole; their
// texts come after the rows, when the folder's details are read. At its own size the dialog shows
// every column without scrolling.
TEST(FileDialogs, TheDetailedViewShowsWholeSizesAndTimesInTheProgramsForm) {
    dialogs_test::ensureApplication();
    const WithoutStoredDialogState noStoredState;
    QTemporaryDir folder;
    QFile document(folder.filePath(QStringLiteral("Demo.VRG")));
    ASSERT_TRUE(document.open(QIODevice::WriteOnly));
    document.write(QByteArray(228000, 'x'));
    const QDateTime changed(QDate(2026, 12, 17), QTime(13, 45, 38));
    ASSERT_TRUE(document.setFileTime(changed, QFileDevice::FileModificationTime));
    document.close();
    QFile picture(folder.filePath(QStringLiteral("Halle.jpg")));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.write(QByteArray::fromHex("ffd8ffe000104a464946") + QByteArray(360000, '\0'));
    picture.close();

    for (const bool switchedLater : {false, true})
        for (const QSize size : {QSize(), QSize(620, 400)}) {
            SCOPED_TRACE(size.isValid() ? "620 x 400" : "the dialog's own size");
            SCOPED_TRACE(switchedLater ? "switched to the detailed view" : "opened in the detailed view");
            const auto dialog = makeFileDialog(nullptr, FileDialogMode::Open, folder.path(), documentFiles());
            dialog->setNameFilter(QStringLiteral("*"));
            if (!switchedLater)
                dialog->setViewMode(QFileDialog::Detail);
            if (size.isValid())
                dialog->resize(size);
            dialog->show();
            auto* details = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
            ASSERT_NE(details, nullptr);
            const auto cell = [&](int row, int column) {
                return details->model()->index(row, column, details->rootIndex()).data().toString();
            };
            // The folder is read in the background, the files' details after their names.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    if (details->model()->rowCount(details->rootIndex()) != 2)
                        return false;
                    for (int row = 0; row < 2; ++row)
                        for (int column = 1; column <= 3; ++column)
                            if (cell(row, column).isEmpty())
                                return false;
                    return true;
                },
                60000));
            if (switchedLater)
                dialog->setViewMode(QFileDialog::Detail);
            QApplication::processEvents();
            const int demo = cell(0, 0) == QStringLiteral("Demo.VRG") ? 0 : 1;
            EXPECT_EQ(cell(demo, 3), QStringLiteral("17.12.2026 13:45:38"));
            for (const foundation::text::ui::CutText& cut : foundation::text::ui::cutTexts(*dialog))
                EXPECT_FALSE(cut.where.startsWith(QStringLiteral("treeView")))
                    << cut.where.toStdString() << ": " << cut.text.toStdString();
            if (!size.isValid()) {
                EXPECT_LE(details->header()->length(), details->viewport()->width())
                    << "the times are scrolled out of the dialog";
            }
        }
}

// A file of a type the system does not know (a document holds binary records) gets its type named in
// the program's language (German here), not in the machine's.
TEST(FileDialogs, ATypeTheSystemDoesNotKnowIsNamedInTheProgramsLanguage) {
    dialogs_test::ensureApplication();
    QTemporaryDir folder;
    QFile document(folder.filePath(QStringLiteral("Messung.VRG")));
    ASSERT_TRUE(document.open(QIODevice::WriteOnly));
    QByteArray records;
    for (int byte = 0; byte < 4096; ++byte)
        records.append(static_cast<char>(byte % 256));
    document.write(records);
    document.close();

    const auto dialog = makeFileDialog(nullptr, FileDialogMode::Open, folder.path(), documentFiles());
    dialog->setViewMode(QFileDialog::Detail);
    dialog->show();
    auto* details = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(details, nullptr);
    const auto type = [&] {
        const QModelIndex row = details->model()->index(0, 0, details->rootIndex());
        return row.siblingAtColumn(2).data().toString();
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return !type().isEmpty(); }, 60000));
    EXPECT_EQ(type(), foundation::text::GetText(0, QStringLiteral("StResFileTypeUnknown")));
    EXPECT_EQ(type(), QStringLiteral("unbekannt"));
}

// The window tests answer a save dialog as a user does, also once its name field has the focus (as
// soon as the dialog is active): the name typed, Ok. A name only selected is not put into a focused
// field, and Ok then opened the folder and left the dialog waiting.
TEST(FileDialogs, ANameTypedIntoTheFocusedNameFieldIsTakenOnOk) {
    dialogs_test::ensureApplication();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Diagramm.VRG"));
    const auto dialog = makeFileDialog(nullptr, FileDialogMode::Save, folder.path(), documentFiles());
    QStringList chosen;
    dialogs_test::whenModal([&](QWidget*) {
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([name] { return name->hasFocus(); }));
        dialogs_test::typeFileName(*dialog, path);
        QMetaObject::invokeMethod(dialog.get(), "accept");
        if (dialog->isVisible())
            dialog->reject();
    });
    if (dialog->exec() == QDialog::Accepted)
        chosen = dialog->selectedFiles();
    EXPECT_EQ(chosen, QStringList{path});
}

}  // namespace
