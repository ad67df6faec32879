// The visualisation project in the wired program: made on the picture-screen panel, written and read
// as the last block of a document, closed items and emptied documents reaching it.
#include "diagrams/ui/visual/visual_prj.h"
#include "foundation/controls/od_tree_view.h"
#include "mainwindow/documents/document_blocks.h"
#include "mainwindow/ui/visual_wiring.h"
#include "program_wiring_fixture.h"

#include <QLabel>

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

}  // namespace
}  // namespace mainwindow::ui
