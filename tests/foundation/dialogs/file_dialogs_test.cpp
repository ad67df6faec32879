// The programs' file dialogs in their detailed view: times of change in the program's numeric form
// (not the machine locale's month names), and columns that show their texts whole.
#include "foundation/dialogs/file_dialogs.h"

#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/text/ui/cut_texts.h"

#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

using namespace foundation::dialogs;

TEST(FileDialogs, TheDetailedViewShowsWholeSizesAndTimesInTheProgramsForm) {
    dialogs_test::ensureApplication();
    QTemporaryDir folder;
    QFile document(folder.filePath(QStringLiteral("Demo.VRG")));
    ASSERT_TRUE(document.open(QIODevice::WriteOnly));
    document.write(QByteArray(228000, 'x'));
    const QDateTime changed(QDate(2026, 12, 17), QTime(13, 45, 38));
    ASSERT_TRUE(document.setFileTime(changed, QFileDevice::FileModificationTime));
    document.close();

    const auto dialog = makeFileDialog(nullptr, FileDialogMode::Open, folder.path(), documentFiles());
    dialog->setViewMode(QFileDialog::Detail);
    dialog->resize(620, 400);
    dialog->show();
    auto* details = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(details, nullptr);
    // The folder is read in the background.
    ASSERT_TRUE(QTest::qWaitFor([&] { return details->model()->rowCount(details->rootIndex()) == 1; }, 60000));
    QApplication::processEvents();
    const QModelIndex row = details->model()->index(0, 0, details->rootIndex());
    EXPECT_EQ(row.siblingAtColumn(3).data().toString(), QStringLiteral("17.12.2026 13:45:38"));
    for (const foundation::text::ui::CutText& cut : foundation::text::ui::cutTexts(*dialog))
        EXPECT_FALSE(cut.where.startsWith(QStringLiteral("treeView")))
            << cut.where.toStdString() << ": " << cut.text.toStdString();
}

}  // namespace
