// The visualisation project in the wired program: made on the picture-screen panel, written and read
// as the last block of a document, closed items and emptied documents reaching it; the picture
// screen filling its page, and the page's buttons each showing what they add.
#include "diagrams/ui/visual/visual_prj.h"
#include "foundation/controls/od_tree_view.h"
#include "mainwindow/documents/document_blocks.h"
#include "mainwindow/ui/views/dia_tabs.h"
#include "mainwindow/ui/visual_wiring.h"
#include "program_wiring_fixture.h"

#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>

#include <vector>

namespace mainwindow::ui {
namespace {

using VisualWiring = WiredProgramTest;

TEST_F(VisualWiring, TheProjectLivesOnThePictureScreenPanelAndTravelsInTheDocument) {
    openWindow();
    diagrams::ui::tVisualPrj* project = visualProject();
    ASSERT_TRUE(project);
    EXPECT_TRUE(window->pictureScreenPanel()->findChild<foundation::controls::TODCustomTreeView*>(
        QStringLiteral("PictureScreenTree")));

    project->AddDrawing(QStringLiteral("/nowhere/hall.bmp"), QStringLiteral("Halle"));
    project->setVisual(0);
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("Panel3"))->text(), QStringLiteral("Halle:  hall.bmp"));
    project->addSimpleView(nullptr, false);
    EXPECT_TRUE(project->NeedToSave());

    const QString file = QDir(folder()).filePath(QStringLiteral("screens.qja"));
    QString error;
    ASSERT_TRUE(writeDocumentFile(file, DocumentLayout::Whole, 0, 0, false, &error)) << error.toStdString();
    EXPECT_FALSE(project->NeedToSave());
    project->Neu();
    ASSERT_EQ(project->getScreenCount(), 0);
    ASSERT_EQ(readDocumentFile(file, &error), DocumentRead::Loaded) << error.toStdString();
    ASSERT_EQ(project->getScreenCount(), 1);
    EXPECT_EQ(project->getVisualScreenInfo(0)->GetCount(), 1);
    EXPECT_FALSE(project->NeedToSave());

    // WM_USER+142's handler closes an item by its diagram handle; a job's emptying clears the project.
    const std::int32_t handle = project->getVisualScreenInfo(0)->item(0).view->Diahandle;
    mainServices().windows.diagramClosed(handle);
    EXPECT_EQ(project->getVisualScreenInfo(0)->GetCount(), 0);
    mainServices().jobs.documents.emptyVisualisation();
    EXPECT_EQ(project->getScreenCount(), 0);
}

TEST_F(VisualWiring, ThePictureScreenFillsItsPageAndEachItemButtonShowsItsKind) {
    openWindow();
    window->tabs()->setCurrentIndex(1);
    QApplication::processEvents();
    QWidget* page = window->notebook()->currentWidget();
    auto* box = window->findChild<QScrollArea*>(QStringLiteral("PictureScreenBox"));
    ASSERT_TRUE(page && box);
    EXPECT_TRUE(page->isAncestorOf(box)) << "on the picture-screen page, not in the panel beside it";
    EXPECT_GT(box->width(), page->width() - 10);
    EXPECT_GT(box->height(), page->height() / 2);

    // A screen without its picture: the item panel fills the picture area less 4 pixels.
    visualProject()->AddDrawing(QStringLiteral("/nowhere/hall.bmp"), QStringLiteral("Halle"));
    visualProject()->setVisual(0);
    const auto* items = window->findChild<QWidget*>(QStringLiteral("PictureScreenItems"));
    ASSERT_TRUE(items);
    EXPECT_EQ(items->width(), box->viewport()->width() - 4);
    EXPECT_EQ(items->height(), box->viewport()->height() - 4);
    dialogs_test::saveScreenshot(window.get(), QStringLiteral("picture_screen_page_filled"));

    std::vector<QImage> pictures;
    for (const char* name : {"BtnLEDView", "btnBarView", "btnTextView", "btnRosenView", "QuellisButton"}) {
        const auto* button = window->findChild<QToolButton*>(QString::fromLatin1(name));
        ASSERT_TRUE(button) << name;
        pictures.push_back(button->icon().pixmap(16, 16).toImage());
        EXPECT_FALSE(pictures.back().isNull()) << name;
    }
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        for (std::size_t j = i + 1; j < pictures.size(); ++j)
            EXPECT_NE(pictures[i], pictures[j]) << "buttons " << i << " and " << j << " look alike";
    }
}

}  // namespace
}  // namespace mainwindow::ui
