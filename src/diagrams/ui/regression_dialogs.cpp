/*
 * Builds two modal list dialogs in code, one for choosing a line and one for choosing a
 * fat-content class, and wraps each in a function that runs it and returns an optional result.
 * Both dialogs share the helpers for list, labels, buttons and clicks. A click travels through
 * onChoice to the dialog's choose, which stores the choice in a member, and the wrapper reads that
 * member once exec has ended with OK. The lines must be loaded with SetApplyDia before the dialog
 * is shown, while the fat classes are filled in by the constructor.
 */
#include "diagrams/ui/regression_dialogs.h"

#include "diagrams/ui/dia_basis.h"
#include "diagrams/ui/yt_diag.h"
#include "diagrams/yt/slope_rating.h"
#include "foundation/dialogs/dialog_texts.h"
#include "foundation/dialogs/flat_bit_btn.h"
#include "foundation/text/ui/form_registry.h"
#include "foundation/text/ui/widget_texts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include <functional>

VRG_REGISTER_FORM("diagrams", diagrams::ui::TfrmLinRegSelect)
VRG_REGISTER_FORM("diagrams", diagrams::ui::TfrmWUDFatSelect)

namespace diagrams::ui {

namespace {

namespace fd = foundation::dialogs;

// The texts of the list are the program's, not designed ones the language would replace.
QListWidget* choiceList(QDialog* dialog) {
    auto* list = new QListWidget(dialog);
    list->setObjectName(QStringLiteral("ListBox1"));
    list->setProperty(foundation::text::ui::kTagProperty, foundation::text::ui::kKeepDesignedTexts);
    return list;
}

QLabel* choiceLabel(const char* name, const QString& text, QDialog* dialog) {
    auto* label = new QLabel(text, dialog);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    return label;
}

// OK and Cancel at the bottom right.
QHBoxLayout* choiceButtons(QDialog* dialog) {
    auto* ok = new fd::TFlatBitBtn(dialog);
    ok->setObjectName(QStringLiteral("OkBtn"));
    ok->setText(QStringLiteral("OK"));
    ok->SetDefault(true);
    // Capturing the bare dialog pointer works because the button is the dialog's child and is
    // destroyed with it.
    ok->OnClick = [dialog](fd::TFlatBitBtn&) { dialog->accept(); };
    auto* cancel = new fd::TFlatBitBtn(dialog);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    cancel->setText(QStringLiteral("&Abbrechen"));
    cancel->SetCancel(true);
    cancel->OnClick = [dialog](fd::TFlatBitBtn&) { dialog->reject(); };
    // Created without a parent; the dialog's layout takes ownership when the constructor passes
    // this to addLayout.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {static_cast<QPushButton*>(ok), static_cast<QPushButton*>(cancel)}) {
        b->setMinimumSize(90, 28);
        buttons->addWidget(b);
    }
    return buttons;
}

// A click chooses the row; a double click chooses it and closes with OK.
void onChoice(QDialog* dialog, QListWidget* list, const std::function<void(int row)>& choose) {
    // The dialog is the context object of both connections, so they end with it. Only mouse
    // signals are connected: moving the current row with the keyboard does not call choose.
    QObject::connect(list, &QListWidget::itemClicked, dialog,
                     [list, choose](QListWidgetItem* item) { choose(list->row(item)); });
    QObject::connect(list, &QListWidget::itemDoubleClicked, dialog,
                     [dialog, list, choose](QListWidgetItem* item) {
                         // The row has to be stored before accept, which ends the modal loop and
                         // lets the wrapper read the choice.
                         choose(list->row(item));
                         dialog->accept();
                     });
}

}  // namespace

TfrmLinRegSelect::TfrmLinRegSelect(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmLinRegSelect"));
    setWindowTitle(QStringLiteral("Kanalauswahl"));
    setModal(true);
    list_ = choiceList(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        choiceLabel("Label1", QStringLiteral("Wählen Sie einen Meßkanal für die lineare Regression."), this));
    layout->addWidget(choiceLabel("Label2", QStringLiteral("Vorhandene Kanäle:"), this));
    layout->addWidget(list_);
    layout->addLayout(choiceButtons(this));
    resize(360, 300);
    onChoice(this, list_, [this](int row) { choose(row); });
    fd::attachFormTranslator(this, QStringLiteral("TfrmLinRegSelect"));
}

// Refills lines_ and the visible list together and in the same order, because choose uses a row
// number as an index into lines_. Null entries of a diagram's list are left out of both, so they
// cannot shift the rows against each other.
void TfrmLinRegSelect::SetApplyDia(TDiaBasis* diagram) {
    lines_.clear();
    if (diagram) {
        for (TDLine* line : diagram->GettDLineList())
            if (line)
                lines_.push_back(line);
    } else if (DiagramLines* all = services().lines) {
        lines_ = all->allLines();
    }
    list_->clear();
    for (TDLine* line : lines_)
        list_->addItem(TDLineView(*line).getErstelletext(3));
    // An earlier selection may belong to the previous set of lines, so the user has to choose
    // again after a refill.
    selected_ = nullptr;
}

// A row outside the list, such as the -1 Qt gives for an item it does not find, leaves the earlier
// selection in place.
void TfrmLinRegSelect::choose(int row) {
    if (row >= 0 && row < static_cast<int>(lines_.size()))
        selected_ = lines_[static_cast<std::size_t>(row)];
}

TfrmWUDFatSelect::TfrmWUDFatSelect(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmWUDFatSelect"));
    setWindowTitle(QStringLiteral("Auswahl des Fettgehalts"));
    setModal(true);
    list_ = choiceList(this);
    // Names are added in class order from 0, so the row number is the class number; SetFatContents
    // and choose both rely on this.
    for (int c = 0; c < kFatClassCount; ++c)
        list_->addItem(fatClassName(c));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(choiceLabel(
        "Label1", QStringLiteral("Klicken Sie in die Liste, um einen Fettgehalt zu wählen."), this));
    layout->addWidget(list_);
    layout->addLayout(choiceButtons(this));
    resize(320, 220);
    onChoice(this, list_, [this](int row) { choose(row); });
    fd::attachFormTranslator(this, QStringLiteral("TfrmWUDFatSelect"));
}

void TfrmWUDFatSelect::SetFatContents(int fatClass) {
    fatClass_ = fatClass;
    // Setting the current row sends no click signal, so choose does not run and the class has to
    // be stored separately above.
    list_->setCurrentRow(fatClass);
}

void TfrmWUDFatSelect::choose(int row) {
    if (row >= 0 && row < kFatClassCount)
        fatClass_ = row;
}

// OK without a clicked line gives the same empty result as Cancel. The returned pointer refers to
// the line and not to the dialog, so it stays usable after the dialog is destroyed on return.
std::optional<TDLine*> chooseRegressionLine(TDiag* source) {
    TfrmLinRegSelect dialog;
    dialog.SetApplyDia(source);
    if (dialog.exec() != QDialog::Accepted || !dialog.selectedLine())
        return std::nullopt;
    return dialog.selectedLine();
}

// Unlike the line choice, OK without a click is a valid answer here and returns current; an empty
// result means that the dialog was not accepted.
std::optional<int> openFatClassChoice(QWidget* parent, int current) {
    TfrmWUDFatSelect dialog(parent);
    dialog.SetFatContents(current);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.fatContents();
}

}  // namespace diagrams::ui
