/*
 * Lets the user tick the lines of a report in a line selection list with Ok and Cancel buttons.
 * The constructor sets up the list with the offered lines, and SetLineList then names the vector
 * that receives the choice. Ok has the list apply its updates before closing, while Cancel closes
 * without that step.
 */
#include "reports/tables/ui/kan_select_bericht.h"

#include "foundation/text/lang.h"
#include "foundation/text/ui/language_wizard.h"
#include "measuring/ui/lineselect/line_select_list.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace reports::tables::ui {

TfrmKanSelectBericht::TfrmKanSelectBericht(ReportLineList offered, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), offered_(std::move(offered)) {
    setObjectName(QStringLiteral("frmKanSelectBericht"));
    setWindowTitle(QStringLiteral("Kanäle für den Bericht auswählen..."));
    auto* layout = new QVBoxLayout(this);
    list_ = new measuring::lineselect::TVNLineSelectList(this);
    list_->setObjectName(QStringLiteral("VNLineSelectList1"));
    list_->SetMultiSelect(true);
    list_->SetDelimiter(QLatin1Char(';'));
    list_->SetToolbarAutoHide(false);
    list_->SetOnGetText(
        [](int id, const QString& name) { return foundation::text::GetText(id, name); });
    // The list is given a pointer, so it must be the member and not the constructor's parameter,
    // which is gone once the constructor returns. The vector holds plain pointers; the lines
    // themselves belong to others.
    list_->SetSourceLineList(&offered_);
    layout->addWidget(list_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ok_ = new QPushButton(QStringLiteral("Ok"), this);
    ok_->setObjectName(QStringLiteral("OkBtn"));
    ok_->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok_, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(640, 400);

    auto* wizard = new foundation::text::ui::TLanguageWizard(this, QStringLiteral("TfrmKanSelectBericht"));
    wizard->Loaded();
}

void TfrmKanSelectBericht::SetLineList(ReportLineList* list) {
    // The receiving list has to be set first, because the check marks built next come from it.
    list_->SetDestLineList(list);
    list_->InitTreeAndShowCheckState();
}

void TfrmKanSelectBericht::OkClick() {
    list_->ApplyListUpdates();
    accept();
}

}  // namespace reports::tables::ui
