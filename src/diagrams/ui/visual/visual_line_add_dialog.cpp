/*
 * Lists all measurement lines and places one display item on the project's screen for each line
 * chosen. The view type, set from outside, decides which project call is made, so one dialog
 * serves four kinds of item. The list holds plain texts taken when the dialog is built, and a
 * chosen text is matched against the current lines at the moment of adding. Both the button and a
 * double click go through the same step for a single row.
 */
#include "diagrams/ui/visual/visual_line_add_dialog.h"

#include "diagrams/services.h"
#include "diagrams/ui/dialogs/dialog_parts.h"
#include "diagrams/ui/visual/visual_prj.h"
#include "foundation/controls/tab_columns.h"
#include "foundation/dialogs/dialog_texts.h"
#include "foundation/dialogs/flat_bit_btn.h"
#include "foundation/text/lang.h"
#include "foundation/text/ui/form_registry.h"
#include "foundation/text/ui/title_width.h"
#include "measuring/line/line_view.h"
#include "measuring/list/line_rows.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

VRG_REGISTER_FORM("diagrams", diagrams::ui::TfrmVisualLineAdd)

namespace diagrams::ui {

namespace {

namespace fd = foundation::dialogs;
using measuring::line::TDLine;

// Indexed by view type, so the order must match the cases in AddALine.
const char* const kViewTypeCaptions[] = {
    "frmVisualLineAddTfrmVisualLineAddTfrmVisualLineAdd",
    "frmVisualLineAddTfrmVisualLineAddTfrmVisualLineAddTextanzeigen",
    "frmVisualLineAddTfrmVisualLineAddTfrmVisualLineAddRosen",
    "frmVisualLineAddTfrmVisualLineAddTfrmVisualLineAddBalken",
};
// Must equal the number of captions above; it guards the index into them.
constexpr std::uint8_t kViewTypes = 4;

// The line whose list text is the text; none when the text names no line any more.
TDLine* lineByListText(const QString& text) {
    // The texts are built afresh for each search. If two lines share a text the first one is
    // found, and a line whose text has changed since the list was filled is not.
    if (DiagramLines* lines = services().lines)
        for (TDLine* line : lines->allLines())
            if (measuring::list::FillListBox(*line).text == text)
                return line;
    return nullptr;
}

}  // namespace

TfrmVisualLineAdd::TfrmVisualLineAdd(tVisualPrj* project, QWidget* parent) : QDialog(parent), project_(project) {
    setObjectName(QStringLiteral("frmVisualLineAdd"));
    setWindowTitle(QStringLiteral("Led-Anzeigen zur Zeichnung hinzüfigen..."));
    setModal(true);
    All_Lines = new QListWidget(this);
    All_Lines->setObjectName(QStringLiteral("All_Lines"));
    All_Lines->setSelectionMode(QAbstractItemView::MultiSelection);
    foundation::controls::showTabFieldsInColumns(*All_Lines);
    connect(All_Lines, &QListWidget::itemDoubleClicked, this, [this] { AllLinesDblClick(); });
    auto* add = namedButton("HelpBtn", "&Zufügen...", this);
    add->OnClick = [this](fd::TFlatBitBtn&) { HelpBtnClick(); };
    auto* close = namedButton("OKBtn", "&Schliessen", this);
    close->SetDefault(true);
    close->OnClick = [this](fd::TFlatBitBtn&) { accept(); };
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(add);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(All_Lines, 1);
    layout->addLayout(buttons);
    fd::attachFormTranslator(this, QStringLiteral("TfrmVisualLineAdd"));

    // Filled once: lines created while the dialog is open do not appear. Without line services the
    // list stays empty.
    if (DiagramLines* lines = services().lines)
        for (TDLine* line : lines->allLines())
            All_Lines->addItem(measuring::list::FillListBox(*line).text);
}

TfrmVisualLineAdd::~TfrmVisualLineAdd() = default;

void TfrmVisualLineAdd::SetViewType(std::uint8_t type) {
    viewType_ = type;
    // A type of 4 or more would read past the captions, so it gets an empty title; AddALine then
    // places nothing for it.
    setWindowTitle(type < kViewTypes ? foundation::text::GetText(0, QString::fromLatin1(kViewTypeCaptions[type]))
                                     : QString());
    foundation::text::ui::keepTitleWhole(*this);
}

void TfrmVisualLineAdd::AddALine(TDLine* line, bool loading) {
    if (!project_)
        return;
    // The type starts at 0, so digital displays are placed until SetViewType is called. The dialog
    // itself passes false for loading.
    switch (viewType_) {
    case 0: project_->AddALine(line, loading); break;
    case 1: project_->addSimpleView(line, loading); break;
    case 2: project_->addRosenDia(line, loading); break;
    case 3: project_->addVisuBalken(line, loading); break;
    default: break;
    }
}

void TfrmVisualLineAdd::addForRow(int row) {
    QListWidgetItem* item = All_Lines->item(row);
    AddALine(lineByListText(item->text()), false);
    // Deselecting marks the row as done, so the next press of the button does not place the same
    // line again.
    item->setSelected(false);
}

void TfrmVisualLineAdd::HelpBtnClick() {
    // Adding changes the selection but not the rows, so the index stays valid and items are placed
    // in list order.
    for (int i = 0; i < All_Lines->count(); ++i)
        if (All_Lines->item(i)->isSelected())
            addForRow(i);
}

void TfrmVisualLineAdd::AllLinesDblClick() {
    // currentRow is -1 when no row is current, and item would then return null.
    if (All_Lines->currentRow() >= 0)
        addForRow(All_Lines->currentRow());
}

}  // namespace diagrams::ui
