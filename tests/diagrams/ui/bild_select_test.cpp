// The screen-add dialog of picture screens: its checks in order, adding and showing a screen while
// staying open, the remembered picture folder and the picture files it offers.
#include "diagrams/ui/visual/bild_select_dialog.h"

#include "dia_ui_support.h"
#include "picture_project_host.h"
#include "diagrams/ui/visual/visual_prj.h"
#include "diagrams/ui/visual/visual_screen.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/settings/folders.h"
#include "platform/qt_test_app.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>

#include <memory>
#include <utility>

#include <gtest/gtest.h>

namespace {

using namespace diagrams::ui;
using namespace diagrams_test;

class BildSelectTest : public PictureProjectTest {
protected:
    // Creates an empty file and returns its full path. A folder in the name must exist already,
    // since QFile does not create folders. EXPECT is used because gtest's ASSERT cannot stand in a
    // function that returns a value.
    QString touch(const QString& name) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return f.fileName();
    }
    // One folder for each test, removed with its files when the test object goes.
    QTemporaryDir dir;
};

TEST_F(BildSelectTest, ChecksNameUniquenessAndPictureThenAddsAndShowsTheScreen) {
    TfrmBildSelect dialog(prj);
    EXPECT_EQ(dialog.nameEdit()->maxLength(), 30);
    EXPECT_TRUE(dialog.fileEdit()->isReadOnly());
    // Name and picture are both missing here. The answer names the name, which fixes the order of
    // the checks.
    EXPECT_EQ(dialog.refusal(), TfrmBildSelect::kNameMissing);
    bool warned = false;
    // The answer to the warning is set up before the click, because a modal box does not let the
    // click return until it is closed.
    dialogs_test::whenModal([&](QWidget* box) {
        warned = true;
        box->close();
    });
    // Despite its name this is the button that adds the screen. With a refusal pending it must
    // warn and leave the project as it was.
    dialog.HelpBtnClick();
    EXPECT_TRUE(warned);
    EXPECT_EQ(prj->getScreenCount(), 0);

    dialog.nameEdit()->setText(QStringLiteral("Halle"));
    EXPECT_EQ(dialog.refusal(), TfrmBildSelect::kPictureMissing);
    dialog.pictureChosen(touch(QStringLiteral("hall.jpg")));
    EXPECT_EQ(dialog.refusal(), 0);
    dialog.HelpBtnClick();
    ASSERT_EQ(prj->getScreenCount(), 1);
    // Stops the test here, since the next checks go through this pointer.
    ASSERT_NE(prj->currentScreen(), nullptr);
    EXPECT_EQ(prj->currentScreen()->GetName(), QStringLiteral("Halle"));
    EXPECT_EQ(prj->currentScreen()->picturePath(), dir.filePath(QStringLiteral("hall.jpg")));
    EXPECT_EQ(dialog.result(), 0);  // still open

    // The screen just added takes up its name, and "HALLE" shows that letter case makes no
    // difference. "Hof" gives 0, so the picture chosen earlier still counts after the adding and
    // only a new name is needed.
    const struct {
        const char* name;
        int refusal;
    } names[] = {{"Halle", TfrmBildSelect::kNameTaken}, {"HALLE", TfrmBildSelect::kNameTaken}, {"Hof", 0}};
    for (const auto& n : names) {
        dialog.nameEdit()->setText(QString::fromUtf8(n.name));
        EXPECT_EQ(dialog.refusal(), n.refusal) << n.name;
    }
    dialog.show();
    dialogs_test::saveScreenshot(&dialog, QStringLiteral("picture_screen_add_dialog"));
}

TEST_F(BildSelectTest, TheChosenFolderIsOfferedNextTimeAndPicturesOfAnyCaseAreListed) {
    // The folder has to exist before touch can put files into it.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("pics")));
    {
        // The dialog ends with this block, so the folder read afterwards has been remembered
        // outside the dialog object.
        TfrmBildSelect dialog(prj);
        dialog.pictureChosen(touch(QStringLiteral("pics/a.JPG")));
    }
    // Compared as folders and not as text, so that two spellings of the same path count as equal.
    EXPECT_EQ(QDir(TfrmBildSelect::pictureFolder()), QDir(dir.filePath(QStringLiteral("pics"))));
    touch(QStringLiteral("pics/b.Bmp"));
    touch(QStringLiteral("pics/c.txt"));
    touch(QStringLiteral("pics/d.jpeg"));
    // QDir ignores letter case in name filters unless told otherwise, so this list shows which
    // endings count: .jpg and .bmp do, .txt and .jpeg do not. The order is QDir's default, by
    // name.
    const QStringList listed =
        QDir(dir.filePath(QStringLiteral("pics"))).entryList(TfrmBildSelect::pictureNameFilters(), QDir::Files);
    EXPECT_EQ(listed, (QStringList{QStringLiteral("a.JPG"), QStringLiteral("b.Bmp")}));
}

// The open dialog as the user meets it (Qt's own, which matches letter case on this system): each of
// its filters lists the pictures of every letter case, ".JPG" among them.
TEST_F(BildSelectTest, TheOpenDialogsFiltersListPicturesOfAnyLetterCase) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("shown")));
    for (const char* name : {"a.jpg", "B.JPG", "c.Jpg", "d.bmp", "E.BMP", "f.txt", "g.jpeg"})
        touch(QStringLiteral("shown/") + QLatin1String(name));
    QFileDialog dialog(nullptr, QString(), dir.filePath(QStringLiteral("shown")));
    // The system's own dialog would have no Qt child widgets, so the lookups by object name below
    // need Qt's dialog. Qt asks for the options to be set before the other properties.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(TfrmBildSelect::pictureDialogFilters());
    // The user reads the filters' names, not their patterns.
    const auto* kinds = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(kinds, nullptr);
    // Entry 1 is the second filter. With the details hidden, its text must be the bare name
    // without the pattern in brackets.
    EXPECT_EQ(kinds->itemText(1), "JPEG-Grafikdatei");
    dialog.show();
    auto* view = dialog.findChild<QListView*>(QStringLiteral("listView"));
    ASSERT_NE(view, nullptr);
    // Reads the names afresh at each call, from the rows below the view's root, which is the
    // folder shown. Sorting without regard to case makes the result independent of the order in
    // the view, so "B.JPG" comes between "a.jpg" and "c.Jpg".
    const auto listed = [view] {
        QStringList names;
        for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
            names << view->model()->index(row, 0, view->rootIndex()).data().toString();
        names.sort(Qt::CaseInsensitive);
        return names;
    };
    // The first filter offers both kinds, the second the JPEG files and the third the bitmaps.
    // "f.txt" and "g.jpeg" lie in the folder but appear in none of the lists.
    const std::pair<int, QStringList> cases[] = {
        {0, {"a.jpg", "B.JPG", "c.Jpg", "d.bmp", "E.BMP"}},
        {1, {"a.jpg", "B.JPG", "c.Jpg"}},
        {2, {"d.bmp", "E.BMP"}},
    };
    for (const auto& [filter, expected] : cases) {
        dialog.selectNameFilter(dialog.nameFilters().at(filter));
        // Qt's file system model reads and filters in the background, so the list is polled while
        // events run and is not compared just once.
        EXPECT_TRUE(testsupport::pumpUntil([&] { return listed() == expected; }))
            << dialog.nameFilters().at(filter).toStdString() << ": " << listed().join(' ').toStdString();
    }
}

}  // namespace
