#pragma once
// A picture-screen project in a small host window for the dialog tests: scroll area, item panel,
// picture and tree, with captions ignored.

#include "dia_ui_support.h"
#include "diagrams/ui/visual/visual_prj.h"
#include "foundation/controls/od_tree_view.h"

#include <QLabel>
#include <QScrollArea>

#include <memory>

namespace diagrams_test {

struct PictureProjectHost {
    PictureProjectHost() {
        host->resize(400, 300);
        auto* scroll = new QScrollArea(host.get());
        scroll->setGeometry(0, 0, 400, 300);
        auto* panel = new QWidget;
        scroll->setWidget(panel);
        auto* picture = new QLabel(panel);
        auto* tree = new foundation::controls::TODCustomTreeView(host.get());
        prj = std::make_unique<diagrams::ui::tVisualPrj>(*scroll, *picture, *panel, *tree, [](const QString&) {});
    }
    ~PictureProjectHost() { prj.reset(); }
    std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
    std::unique_ptr<diagrams::ui::tVisualPrj> prj;
};

// A diagram test with a project made after the application and gone before the lines.
class PictureProjectTest : public DiagramUiTest {
protected:
    void SetUp() override {
        DiagramUiTest::SetUp();
        screens = std::make_unique<PictureProjectHost>();
        prj = screens->prj.get();
    }
    void TearDown() override {
        screens.reset();
        DiagramUiTest::TearDown();
    }
    std::unique_ptr<PictureProjectHost> screens;
    diagrams::ui::tVisualPrj* prj = nullptr;
};

}  // namespace diagrams_test
