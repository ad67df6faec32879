/*
 * Edits the look of data lines through three values, colour_, style_ and width_, which always
 * belong to the line loaded last. loadLine fills them from a line, the controls change them
 * through setColour, setStyle and setWidth, and the preview paints from them. changed passes a
 * single new value on to the selected lines, while writeInto puts all three into the current line
 * when another is loaded or OK is pressed. fillLines records the looks beforehand, so that done
 * can put them back. Lines are kept as handles and looked up again at each use.
 */
#include "diagrams/ui/dialogs/line_paras_dialog.h"

#include "diagrams/plot/line_plotter.h"
#include "diagrams/services.h"
#include "diagrams/ui/dia_basis.h"
#include "diagrams/ui/dialogs/dialog_parts.h"
#include "diagrams/ui/plot_targets.h"
#include "foundation/controls/select_color.h"
#include "foundation/dialogs/dialog_texts.h"
#include "foundation/dialogs/fm_od_list_view.h"
#include "foundation/dialogs/spin_edit.h"
#include "foundation/text/ui/form_registry.h"
#include "foundation/text/ui/widget_texts.h"
#include "foundation/util/colorref.h"
#include "measuring/line/dline.h"
#include "measuring/list/line_rows.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

VRG_REGISTER_FORM("diagrams", diagrams::ui::TfrmLineParas)

namespace diagrams::ui {

namespace {

namespace fd = foundation::dialogs;
using measuring::line::TDLine;

constexpr int kLineInset = 8;
const QColor kStyleSelected(0, 128, 128);  // teal

// A line of a style, width and colour across the middle of rect, kLineInset inside both edges.
void drawSampleLine(QPainter& painter, const QRect& rect, int style, int width, std::uint32_t colour) {
    // PlotFenster sets the plotter's window to rect before the line is drawn, and resetPlotFenster
    // closes the bracket on the same target.
    PainterTarget target(painter);
    tDrawLineObject plotter;
    plotter.PlotFenster(&target, rect.left(), rect.top(), rect.right(), rect.bottom());
    plotter.STLinestyle(dashPattern(style), static_cast<std::uint8_t>(width));
    // For an entry of 60 x 16 at the origin y is 8, and the line runs from x = 8 to 51, since
    // QRect::right() is 59.
    const int y = rect.top() + rect.height() / 2;
    plotter.NewLineCol(&target, rect.left() + kLineInset, y, rect.right() - kLineInset, y, colour, false);
    plotter.resetPlotFenster(&target);
}

// Width and colour are fixed at 2 and black, so the entries differ in their dash pattern alone.
void drawStyleEntry(QPainter& painter, const QRect& rect, int style, bool selected, const QColor& background) {
    painter.fillRect(rect, selected ? kStyleSelected : background);
    drawSampleLine(painter, rect, style, 2, 0x000000);
}

// Grey on the top and left edges and white on the bottom and right ones make the panel look
// sunken. The sample line comes last, on top of the background.
void drawPreview(QPainter& painter, const QRect& rect, int style, int width, std::uint32_t colour) {
    painter.fillRect(rect, QApplication::palette().color(QPalette::Button));
    painter.setPen(QColor(128, 128, 128));
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    painter.setPen(Qt::white);
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.drawLine(rect.topRight(), rect.bottomRight());
    drawSampleLine(painter, rect, style, width, colour);
}

// Paints a style entry from its row alone: row 0 is style 1, row 9 is style 10. The order of the
// entries therefore must not change.
class StyleEntryDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The entry texts "0".."9" are not drawn: the entry is its line.
        drawStyleEntry(*painter, option.rect, index.row() + 1, (option.state & QStyle::State_Selected) != 0,
                       option.palette.color(QPalette::Base));
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {60, 16}; }
};

// Holds no values of its own but asks the dialog for them at each paint, so a call of update() is
// enough to show a change. It is a child of the dialog it refers to.
class PreviewPanel final : public QWidget {
public:
    explicit PreviewPanel(const TfrmLineParas& dialog, QWidget* parent) : QWidget(parent), dialog_(dialog) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        drawPreview(painter, rect(), dialog_.style(), dialog_.lineWidth(), dialog_.colour());
    }

private:
    const TfrmLineParas& dialog_;
};

}  // namespace

TfrmLineParas::TfrmLineParas(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmLineParas"));
    setWindowTitle(QStringLiteral("Linienparameter"));
    setProperty("HelpContext", kHelpContext);
    setModal(true);

    All_Lines = new fd::TFMODListView(this);
    All_Lines->setObjectName(QStringLiteral("All_Lines"));
    All_Lines->SetOptions(foundation::controls::opt(foundation::controls::TODListViewOption::loMultiSelect));
    for (const std::int16_t width : fd::TFMODListView::kDefaultWidths)
        All_Lines->Columns().Add(QString(), width);
    All_Lines->Loaded();
    // A click that hits no row gives an index that lineAt turns down, and loadLine then leaves
    // everything as it is.
    All_Lines->OnClick = [this](auto&) { loadLine(All_Lines->ItemIndex()); };

    SelectColor1 = new foundation::controls::TSelectColor(this);
    SelectColor1->setObjectName(QStringLiteral("SelectColor1"));
    SelectColor1->setFixedSize(200, 50);
    SelectColor1->OnMouseDown = [this](foundation::controls::TSelectColor& picker, Qt::MouseButton,
                                       Qt::KeyboardModifiers, int, int) {
        setColour(foundation::util::toColorRef(picker.AktColor()));
    };

    LineParabox = new QListWidget(this);
    LineParabox->setObjectName(QStringLiteral("LineParabox"));
    LineParabox->setItemDelegate(new StyleEntryDelegate(LineParabox));
    // The entries show lines, not texts: nothing to translate.
    LineParabox->setProperty(foundation::text::ui::kTagProperty, foundation::text::ui::kKeepDesignedTexts);
    for (int entry = 0; entry < kStyles; ++entry)
        LineParabox->addItem(QString::number(entry));
    // itemClicked comes from the user's click and not from setCurrentRow, so loadLine can select
    // the row of a style without setStyle being called.
    connect(LineParabox, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const int row = LineParabox->row(item);
        setStyle(row >= 0 ? row + 1 : 1);
    });

    MySpinEdit1 = new fd::TMySpinEdit(this);
    MySpinEdit1->setObjectName(QStringLiteral("MySpinEdit1"));
    MySpinEdit1->setMinValue(1);
    MySpinEdit1->setMaxValue(9);
    MySpinEdit1->setMaxLength(1);
    MySpinEdit1->SetValue(1);
    // loadLine sets this field too. Without the showing_ check the width of a newly loaded line
    // could be taken for an input and go to every selected line.
    connect(MySpinEdit1, &fd::TMySpinEdit::OnChange, this, [this] {
        if (!showing_)
            setWidth(MySpinEdit1->GetValue());
    });

    Muster = new PreviewPanel(*this, this);
    Muster->setObjectName(QStringLiteral("Muster"));
    Muster->setMinimumSize(180, 40);

    auto* settings = new QVBoxLayout;
    settings->addWidget(SelectColor1);
    settings->addWidget(LineParabox);
    settings->addWidget(MySpinEdit1);
    settings->addWidget(Muster);
    auto* body = new QHBoxLayout;
    body->addWidget(All_Lines, 1);
    body->addLayout(settings);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    // Cancel leaves without keeping the changes, as Escape and the close button do.
    layout->addLayout(okCancelHelpRow(*this, {"OKBtn", "&OK", "CancelBtn", "HelpBtn"}, [this] { OKBtnClick(); }));
    fd::attachFormTranslator(this, QStringLiteral("TfrmLineParas"));

    // Without a line service the list stays empty and no line is current.
    if (DiagramLines* lines = services().lines)
        fillLines(lines->allLines());
}

TfrmLineParas::~TfrmLineParas() = default;

// Replaces the list and the recorded looks together. The looks are recorded before loadLine(0),
// which may already write into a line.
void TfrmLineParas::fillLines(const std::vector<TDLine*>& lines) {
    All_Lines->Items().Clear();
    kept_.clear();
    for (TDLine* line : lines) {
        const auto& display = measuring::line::TDLineView(*line).display();
        kept_.push_back({line->identity().LineHandle, display.Farbe, display.LineDicke, display.LineStyle});
        const measuring::list::TLineRow row = measuring::list::FillListBox(*line);
        // The row carries the 32 bits of the line's handle, not a pointer to the line; lineAt
        // reverses the casts.
        All_Lines->Items().Add(row.text, static_cast<quintptr>(static_cast<std::uint32_t>(row.handle)));
    }
    if (All_Lines->Items().Count() > 0) {
        All_Lines->SetItemSelection(0, foundation::controls::TODSelectMode::Single);
        loadLine(0);
    }
}

// Belongs before the first edit: the looks are recorded anew here, so a change made earlier would
// count as the state that Cancel restores.
void TfrmLineParas::SetApplyDia(TDiaBasis* diagram) {
    if (diagram)
        fillLines(diagram->GettDLineList());
}

// Gives null for a row outside the list or without a line service, and callers also have to expect
// null for a line that has gone.
TDLine* TfrmLineParas::lineAt(int row) const {
    if (row < 0 || row >= All_Lines->Items().Count() || !services().lines)
        return nullptr;
    const auto handle = static_cast<std::int32_t>(static_cast<std::uint32_t>(All_Lines->Items().Objects(row)));
    return services().lines->FindALineByHandle(handle);
}

// A handle of -1 means that no line has been loaded yet.
TDLine* TfrmLineParas::currentLine() const {
    return currentHandle_ >= 0 && services().lines ? services().lines->FindALineByHandle(currentHandle_) : nullptr;
}

// The casts lose nothing for the values the controls give: styles 1 to 10 and widths 1 to 9.
void TfrmLineParas::writeInto(TDLine& line) const {
    line.SetFarbe(static_cast<std::int32_t>(colour_));
    line.SetLineDicke(static_cast<std::uint8_t>(width_));
    line.SetLineStyle(static_cast<std::uint8_t>(style_));
}

// The row is resolved first, so a row without a line changes nothing. The previous line must get
// its values before the members are overwritten below. Clicking the current row again therefore
// stores the shown values and reads the same ones back.
void TfrmLineParas::loadLine(int row) {
    TDLine* line = lineAt(row);
    if (!line)
        return;
    if (!firstLoad_)
        if (TDLine* previous = currentLine())
            writeInto(*previous);
    firstLoad_ = false;
    currentHandle_ = line->identity().LineHandle;
    const auto& display = measuring::line::TDLineView(*line).display();
    colour_ = static_cast<std::uint32_t>(display.Farbe);
    width_ = display.LineDicke;
    style_ = display.LineStyle;
    showing_ = true;
    SelectColor1->SetAktColor(foundation::util::fromColorRef(colour_));
    // Styles count from 1 and rows from 0, so style 4 selects row 3.
    LineParabox->setCurrentRow(style_ - 1);
    MySpinEdit1->SetValue(width_);
    showing_ = false;
    Muster->update();
}

// Callers store the new value first, so the repaint shows it. With a single listed line the
// function ends after the preview, and the line gets the value from writeInto. With lines A and B
// selected, a width of 3 goes to both at once, while each keeps its own colour and style.
template <typename Apply>
void TfrmLineParas::changed(Apply apply) {
    Muster->update();
    if (All_Lines->Items().Count() < 2)
        return;
    for (int row = 0; row < All_Lines->Items().Count(); ++row)
        if (All_Lines->Selected(row))
            if (TDLine* line = lineAt(row))
                apply(*line);
}

void TfrmLineParas::setColour(std::uint32_t colour) {
    colour_ = colour;
    changed([colour](TDLine& line) { line.SetFarbe(static_cast<std::int32_t>(colour)); });
}

void TfrmLineParas::setStyle(int style) {
    style_ = style;
    changed([style](TDLine& line) { line.SetLineStyle(static_cast<std::uint8_t>(style)); });
}

void TfrmLineParas::setWidth(int width) {
    width_ = width;
    changed([width](TDLine& line) { line.SetLineDicke(static_cast<std::uint8_t>(width)); });
}

// Writes before accept(), because accept() leads to done(), which tells the lines' observers. The
// current line needs this even when it is not selected, as changed then passed it by.
void TfrmLineParas::OKBtnClick() {
    if (TDLine* line = currentLine())
        writeInto(*line);
    accept();
}

// OK, Cancel, Escape and the close button all end here, through accept() or reject(). Restoring
// comes before the DoTheUpdate calls, so observers are told when the lines have their final look.
// A recorded line that has gone is skipped.
void TfrmLineParas::done(int result) {
    // Left without OK: the listed lines look as they did when the dialog opened (changes to selected
    // lines went to them at once).
    if (result == QDialog::Rejected && services().lines)
        for (const KeptLook& look : kept_)
            if (TDLine* line = services().lines->FindALineByHandle(look.handle)) {
                line->SetFarbe(look.colour);
                line->SetLineDicke(look.width);
                line->SetLineStyle(look.style);
            }
    QDialog::done(result);
    // Every diagram that shows a changed line redraws it.
    if (DiagramLines* lines = services().lines)
        for (TDLine* line : lines->allLines())
            line->DoTheUpdate();
}

// A new QImage has undefined pixels; drawStyleEntry fills the whole rectangle first, so no
// clearing is needed.
QImage TfrmLineParas::styleEntryImage(int style, bool selected, QSize size) const {
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    drawStyleEntry(painter, image.rect(), style, selected, LineParabox->palette().color(QPalette::Base));
    return image;
}

// Uses the same drawing function as the panel's paintEvent, so both show the current values alike,
// whatever the size.
QImage TfrmLineParas::previewImage(QSize size) const {
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    drawPreview(painter, image.rect(), style_, width_, colour_);
    return image;
}

// The constructor has already listed all lines, which is what a null diagram leaves in place.
void openLineParameters(TDiaBasis* diagram, QWidget* parent) {
    TfrmLineParas dialog(parent);
    dialog.SetApplyDia(diagram);
    dialog.exec();
}

}  // namespace diagrams::ui
