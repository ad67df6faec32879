/*
 * Edits four alarm settings of data lines: delay, fire count, expiry and threshold. All_LinesClick
 * loads the current line into the member values and the edits; an edit's handler then stores the
 * new value in its member and lets DoForAll write it to the selected lines. The flag loading_
 * keeps the delay, count and expiry handlers quiet while the code itself fills the edits. Delay
 * and fire count are also written back to the shown line when the list row changes and on OK,
 * whereas expiry and threshold reach lines through DoForAll alone.
 */
#include "events/alarms/ui/delay_set.h"

#include "events/alarms/pruefe_double.h"
#include "events/services.h"
#include "foundation/controls/tab_columns.h"
#include "foundation/dialogs/help_topic.h"
#include "foundation/dialogs/spin_edit.h"
#include "foundation/dialogs/time_spin_edits.h"
#include "foundation/dialogs/validate_edit.h"
#include "foundation/text/ui/form_registry.h"
#include "foundation/text/ui/language_wizard.h"
#include "foundation/time/markers.h"
#include "foundation/time/time_scale.h"
#include "measuring/line/dline.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

VRG_REGISTER_FORM("alarms", events::alarms::TfrmDelaySet)

namespace events::alarms {
namespace {

using foundation::dialogs::TMySpinEdit;
using measuring::line::TDLine;

constexpr double kNoValue = foundation::time::kNoValue;
// 23:59:59 as seconds: 82800 + 3540 + 59.
constexpr std::int32_t kLastSecondOfDay = 86399;

template <typename Edit>
Edit* spinEdit(const char* name, std::int32_t max) {
    auto* edit = new Edit;
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMinValue(0);
    edit->setMaxValue(max);
    return edit;
}

QLabel* label(const char* name, const QString& text) {
    auto* l = new QLabel(text);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// Enabled with the window colour, or disabled with the button-face colour.
void showEnabled(QWidget* edit, bool enabled) {
    edit->setEnabled(enabled);
    QPalette p = edit->palette();
    p.setColor(QPalette::Base,
               enabled ? QPalette().color(QPalette::Base) : QPalette().color(QPalette::Button));
    edit->setPalette(p);
}

// Null without a line list or when no line has this text; callers skip such rows.
TDLine* lineOf(const QString& text) {
    AlarmLineList* list = services().lineList;
    return list ? list->FindALineByText(text) : nullptr;
}

}  // namespace

TfrmDelaySet::TfrmDelaySet(QWidget* parent) : QDialog(parent), thresholdValue_(kNoValue) {
    setObjectName(QStringLiteral("frmDelaySet"));
    setWindowTitle(QStringLiteral("Verzögerung für Grenzwertprotokollierung"));
    setModal(true);

    lines_ = new QListWidget;
    foundation::controls::showTabFieldsInColumns(*lines_);
    lines_->setObjectName(QStringLiteral("All_Lines"));
    lines_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The time edits hold seconds and show them as hh:nn:ss.
    delay_ = spinEdit<foundation::dialogs::TOnlyTimeSpinEdit>("OnlyTimeSpinEdit1", kLastSecondOfDay);
    delay_->setToolTip(
        QStringLiteral("Zeitabstand zwischen Auftreten und \nProtokollierung einer Grenzwertverletzung"));
    // The upper limit of 255 lets the count fit the std::uint8_t that SetFireCount is given.
    count_ = spinEdit<TMySpinEdit>("MySpinEdit1", 255);
    count_->setToolTip(
        QStringLiteral("Zahl der Verletzungen im Verzögerungsintervall, \nnach deren Auftreten eine "
                       "Protokollierung erfolgt"));
    expiry_ = spinEdit<foundation::dialogs::TOnlyTimeSpinEdit>("StartAfter", kLastSecondOfDay);
    threshold_ = new foundation::dialogs::TValidateEdit;
    threshold_->setObjectName(QStringLiteral("Schwellwert"));

    pages_ = new QTabWidget;
    pages_->setObjectName(QStringLiteral("PageControl1"));
    pages_->setUsesScrollButtons(false);
    auto* delayPage = new QWidget;
    auto* delayForm = new QFormLayout(delayPage);
    delayForm->addRow(label("Label2", QStringLiteral("Verzögerung:")), delay_);
    delayForm->addRow(label("Label3", QStringLiteral("Verletzungen:")), count_);
    auto* thresholdPage = new QWidget;
    auto* thresholdForm = new QFormLayout(thresholdPage);
    thresholdForm->addRow(label("Label4", QStringLiteral("Ablaufzeit:")), expiry_);
    thresholdForm->addRow(label("Label5", QStringLiteral("Schwellwert:")), threshold_);
    pages_->addTab(delayPage, QStringLiteral("Alarmierungsverzögerung"));
    pages_->addTab(thresholdPage, QStringLiteral("Schwellwerte und Unterdückung"));

    auto* ok = new QPushButton(QStringLiteral("&OK"));
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setDefault(true);
    auto* help = new QPushButton(QStringLiteral("&Hilfe"));
    help->setObjectName(QStringLiteral("HelpBtn"));
    // An auto-default button would take over Enter while it has the focus; this way OK stays the
    // default.
    help->setAutoDefault(false);

    auto* left = new QVBoxLayout;
    left->addWidget(label("Label1", QStringLiteral("Vorhandene Kanäle:")));
    left->addWidget(lines_);
    auto* body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addWidget(pages_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(buttons);

    connect(lines_, &QListWidget::currentRowChanged, this, [this] { All_LinesClick(); });
    delay_->setOnValidate([this](QObject*, bool&) { OnlyTimeSpinEdit1Validate(); });
    connect(count_, &TMySpinEdit::OnChange, this, [this] { MySpinEdit1Change(); });
    expiry_->setOnValidate([this](QObject*, bool&) { StartAfterValidate(); });
    // Of the three validators this one alone can refuse its input; the delay and expiry handlers
    // leave the flag untouched.
    threshold_->setOnValidate([this](QObject*, bool& valid) { valid = SchwellwertValidate(); });
    connect(ok, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(help, &QPushButton::clicked, this, [this] { foundation::dialogs::ShowHelpTopic(0); });

    auto* wizard = new foundation::text::ui::TLanguageWizard(this, QStringLiteral("TfrmDelaySet"));
    wizard->Loaded();

    // `FormCreate`
    if (AlarmLineList* list = services().lineList)
        lines_->addItems(list->FillListBox());
    if (lines_->count() > 0) {
        lines_->setCurrentRow(0);
        // DoForAll writes to selected rows, not to the current one, so the first row has to be
        // selected for edits to take effect at once.
        lines_->item(0)->setSelected(true);
    }
    // With rows in the list, setCurrentRow has already come here through the signal connected
    // above; this second pass writes the values just loaded back to the same line and shows them
    // again. With an empty list it is the first pass and ends at the missing line.
    All_LinesClick();
}

void TfrmDelaySet::All_LinesClick() {
    if (loading_)
        return;
    // Before the members are overwritten, the line being left gets its delay and count, even if it
    // is not selected. The first pass has no line to leave yet.
    if (!firstClick_ && shown_) {
        shown_->SetAlertDelay(alertDelay_);
        shown_->SetFireCount(static_cast<std::uint8_t>(fireCount_));
    }
    firstClick_ = false;
    const QListWidgetItem* current = lines_->currentItem();
    TDLine* line = current ? lineOf(current->text()) : nullptr;
    // When the row has no line, shown_, the members and the edits stay with the line shown before.
    if (!line)
        return;
    shown_ = line;
    alertDelay_ = line->alarm().AlertDelay;
    fireCount_ = line->alarm().FireCount;
    const std::int32_t expiry = line->getAlarmAblauf();
    // An expiry that was never set appears as 0, which also disables the threshold edit below. The
    // line itself keeps its invalid marker until the expiry is edited.
    expiryValue_ = expiry == foundation::time::kInvalidTime ? 0 : expiry;
    thresholdValue_ = line->getAlarmSchwellwert();
    // Showing a line's values writes nothing.
    loading_ = true;
    // The edit shows two decimals, so 1.239 appears as 1.24, while thresholdValue_ keeps the full
    // value until SchwellwertValidate reads the text. A line without a threshold shows an empty
    // edit.
    threshold_->setText(thresholdValue_ == kNoValue ? QString() : QString::asprintf("%.2f", thresholdValue_));
    expiry_->SetValue(expiryValue_);
    delay_->SetValue(alertDelay_);
    count_->SetValue(fireCount_);
    showCountEnabled(alertDelay_ != 0);
    showThresholdEnabled(expiryValue_ != 0);
    loading_ = false;
}

// Writes one setting at a time, so lines selected together keep their differences in the other
// three. The value comes from the member, which the caller must have updated first.
void TfrmDelaySet::DoForAll(Setting which) {
    for (const QListWidgetItem* item : lines_->selectedItems()) {
        TDLine* line = lineOf(item->text());
        if (!line)
            continue;
        switch (which) {
            case kDelay:
                line->SetAlertDelay(alertDelay_);
                break;
            case kFireCount:
                line->SetFireCount(static_cast<std::uint8_t>(fireCount_));
                break;
            case kThreshold:
                line->setAlarmSchwellwert(thresholdValue_);
                break;
            case kExpiry:
                line->setAlarmAblauf(expiryValue_);
                break;
        }
    }
}

void TfrmDelaySet::OnlyTimeSpinEdit1Validate() {
    if (loading_)
        return;
    alertDelay_ = delay_->Value();
    DoForAll(kDelay);
    if (alertDelay_ != 0) {
        showCountEnabled(true);
    } else {
        // A line without delay has no fire count.
        fireCount_ = 0;
        // The flag holds MySpinEdit1Change off during SetValue, so the zero goes to the selected
        // lines once, through the DoForAll below.
        loading_ = true;
        count_->SetValue(0);
        loading_ = false;
        DoForAll(kFireCount);
        showCountEnabled(false);
    }
}

void TfrmDelaySet::MySpinEdit1Change() {
    if (loading_)
        return;
    fireCount_ = count_->Value();
    DoForAll(kFireCount);
}

void TfrmDelaySet::StartAfterValidate() {
    if (loading_)
        return;
    expiryValue_ = expiry_->Value();
    DoForAll(kExpiry);
    // The threshold can be edited only with an expiry other than 0; its stored value is left alone
    // when the edit is disabled.
    showThresholdEnabled(expiryValue_ != 0);
}

bool TfrmDelaySet::SchwellwertValidate() {
    const QString text = threshold_->text();
    double value = kNoValue;
    // An empty text is accepted and removes the threshold: kNoValue goes to the selected lines. A
    // text PruefeDouble rejects returns before thresholdValue_ changes, so the member still
    // matches what was written last.
    if (!text.isEmpty()) {
        const std::optional<double> checked = PruefeDouble(text);
        if (!checked)
            return false;
        value = *checked;
    }
    thresholdValue_ = value;
    DoForAll(kThreshold);
    return true;
}

void TfrmDelaySet::OKBtnClick() {
    // This covers the line on display when it is not among the selected ones, which DoForAll would
    // have passed over.
    if (shown_) {
        shown_->SetAlertDelay(alertDelay_);
        shown_->SetFireCount(static_cast<std::uint8_t>(fireCount_));
    }
    accept();
}

void TfrmDelaySet::showCountEnabled(bool enabled) {
    showEnabled(count_, enabled);
}

void TfrmDelaySet::showThresholdEnabled(bool enabled) {
    showEnabled(threshold_, enabled);
}

}  // namespace events::alarms
