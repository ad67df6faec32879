/*
 * Checks two panels that let the program paint on them: the order of face and paint handlers, and
 * what disabling a panel does to its children. Painting is tested by grabbing the panel into an
 * image and reading single pixels, with a separate palette colour for each part. The two panels
 * treat their before-paint handler differently: one asks it whether to paint the face, the other
 * gives it a painter and paints the face afterwards.
 */
#include "foundation/controls/canvas_panel.h"
#include "foundation/controls/canvas_panel_custom.h"

#include "foundation/dialogs/dialog_test_support.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <gtest/gtest.h>

#include <vector>

namespace foundation::controls {
namespace {

class CanvasPanels : public ::testing::Test {
protected:
    static void SetUpTestSuite() { dialogs_test::ensureApplication(); }

    // Distinct colours, so that a pixel tells what painted it.
    static void colour(QWidget& widget) {
        // Blue is the window behind, red the face, green the light edge and black the dark edge.
        QPalette palette = widget.palette();
        palette.setColor(QPalette::Window, QColor(0, 0, 255));
        palette.setColor(QPalette::Button, QColor(255, 0, 0));
        palette.setColor(QPalette::Light, QColor(0, 255, 0));
        palette.setColor(QPalette::Dark, QColor(0, 0, 0));
        widget.setPalette(palette);
    }
};

// A list whose row height a font or colour change resets, as the owner-drawn list view's does.
class RowList : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int ItemHeight READ itemHeight WRITE setItemHeight)
public:
    using QWidget::QWidget;
    // The height is also a Qt property, so code that does not know this class, which is local to
    // the file, can read and set it by name.
    int itemHeight() const { return itemHeight_; }
    void setItemHeight(int value) { itemHeight_ = value; }

protected:
    void changeEvent(QEvent* event) override {
        // Greying a child changes its palette and so lands here: a height of 23 falls back to 13
        // unless the panel sets it again afterwards.
        if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) {
            itemHeight_ = 13;
        }
        QWidget::changeEvent(event);
    }

private:
    int itemHeight_ = 13;
};

TEST_F(CanvasPanels, AFaceIsPaintedUnlessBeforePaintSaysNoAndOnPaintComesAfterIt) {
    QWidget window;
    colour(window);
    auto* panel = new TCanvasPanel(&window);
    panel->setGeometry(0, 0, 40, 30);
    window.resize(40, 30);
    int painted = 0;
    panel->OnPaint = [&](TCanvasPanel&, QPainter& canvas) {
        ++painted;
        canvas.fillRect(10, 10, 5, 5, QColor(255, 255, 0));
    };

    QImage image = panel->grab().toImage();
    // A raised bevel has its light edge at the top left and its dark edge at the bottom right;
    // (39, 29) is the last pixel of the 40 x 30 panel.
    EXPECT_EQ(QColor(image.pixel(0, 0)), QColor(0, 255, 0)) << "raised bevel";
    EXPECT_EQ(QColor(image.pixel(39, 29)), QColor(0, 0, 0));
    EXPECT_EQ(QColor(image.pixel(20, 20)), QColor(255, 0, 0)) << "face";
    EXPECT_EQ(QColor(image.pixel(12, 12)), QColor(255, 255, 0));
    EXPECT_EQ(painted, 1);

    // A false answer leaves out face and bevel, but OnPaint still runs, so the yellow square stays
    // and the count goes to 2.
    panel->OnBeforePaint = [](TCanvasPanel&) { return false; };
    image = panel->grab().toImage();
    EXPECT_EQ(QColor(image.pixel(0, 0)), QColor(0, 0, 255)) << "no face: the window shows through";
    EXPECT_EQ(QColor(image.pixel(20, 20)), QColor(0, 0, 255));
    EXPECT_EQ(QColor(image.pixel(12, 12)), QColor(255, 255, 0));
    EXPECT_EQ(painted, 2);
}

TEST_F(CanvasPanels, DisablingThePanelGreysItsChildrenAndKeepsTheirRowHeight) {
    QWidget window;
    auto* panel = new TCanvasPanel(&window);
    auto* label = new QLabel("Kanal", panel);
    auto* list = new RowList(panel);
    list->setItemHeight(23);
    auto* inner = new TCanvasPanel(panel);
    auto* deep = new QPushButton("tief", inner);
    auto* box = new QWidget(panel);
    auto* inBox = new QLabel("in der Box", box);
    std::vector<bool> changes;
    panel->OnEnabledChanged = [&](TCanvasPanel&, bool enabled) { changes.push_back(enabled); };

    panel->setEnabled(false);
    EXPECT_EQ(changes, std::vector<bool>{false});
    for (QWidget* child : std::vector<QWidget*>{label, list, inner, box}) {
        // isEnabledTo() leaves out the panel's own state, so it shows whether the child was
        // disabled itself and not just through its parent.
        EXPECT_FALSE(child->isEnabledTo(panel)) << "the child itself is disabled";
        // The active colours are checked too, as the grey is put into the child's palette and does
        // not rest on the disabled group alone.
        EXPECT_EQ(child->palette().color(QPalette::Active, QPalette::WindowText), QColor(128, 128, 128));
        EXPECT_EQ(child->palette().color(QPalette::Disabled, QPalette::Text), QColor(128, 128, 128));
    }
    EXPECT_EQ(list->itemHeight(), 23);
    EXPECT_TRUE(inBox->isEnabledTo(box)) << "only direct children are set";
    EXPECT_FALSE(deep->isEnabledTo(inner)) << "a panel among them passes its state on to its own";
    EXPECT_EQ(deep->palette().color(QPalette::Active, QPalette::ButtonText), QColor(128, 128, 128));

    panel->setEnabled(true);
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
    const QColor windowText = QApplication::palette().color(QPalette::Active, QPalette::WindowText);
    // After enabling, the nested button and the label in the box are back to normal as well,
    // whichever way they were disabled.
    for (QWidget* child : std::vector<QWidget*>{label, list, inner, box, deep, inBox}) {
        EXPECT_TRUE(child->isEnabled());
        EXPECT_EQ(child->palette().color(QPalette::Active, QPalette::WindowText), windowText);
    }
    EXPECT_EQ(list->itemHeight(), 23);

    // A disabled parent does not change the panel's own setting: no event, children untouched.
    window.setEnabled(false);
    window.setEnabled(true);
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(CanvasPanels, ThePumpPanelRunsBeforePaintThenTheFaceThenPaint) {
    QWidget window;
    colour(window);
    auto* panel = new canvaspanel::TCanvasPanel(&window);
    panel->setGeometry(0, 0, 40, 30);
    // A size set on the panel must reach the painter handed to OnPaint, where it is checked.
    QFont font = panel->font();
    font.setPointSize(17);
    panel->setFont(font);
    std::vector<QString> steps;
    panel->OnBeforePaint = [&](canvaspanel::TCustomCanvasPanel&, QPainter& canvas) {
        steps.push_back("before");
        canvas.fillRect(panel->rect(), QColor(255, 255, 0));  // the face paints over it
    };
    panel->OnPaint = [&](canvaspanel::TCustomCanvasPanel&, QPainter& canvas) {
        steps.push_back("paint");
        EXPECT_EQ(canvas.font().pointSize(), 17);
        canvas.fillRect(10, 10, 5, 5, QColor(255, 0, 255));
    };
    const QImage image = panel->grab().toImage();
    EXPECT_EQ(steps, (std::vector<QString>{"before", "paint"}));
    // The yellow from the before-paint handler covered the whole panel; red here shows that the
    // face came after it.
    EXPECT_EQ(QColor(image.pixel(20, 20)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(image.pixel(12, 12)), QColor(255, 0, 255));
    // With automatic filling Qt would paint the background itself before the panel's own painting
    // starts.
    EXPECT_FALSE(panel->autoFillBackground());
}

}  // namespace
}  // namespace foundation::controls

#include "canvas_panel_test.moc"
