/*
 * Shows a dialog that lists data lines and edits three alarm flags of the current one. The
 * constructor fills the tree once and stores the address of a line in its row. When a row becomes
 * current, the line's flags are copied into the check boxes; a click on a box writes that single
 * flag back to the line. Both directions find the line through the current row, so the dialog
 * keeps no copy of the flags. The rows hold bare pointers, so the lines must outlive the dialog.
 */
#include "logger/tables/ui/alarm_classes.h"

#include "foundation/controls/column_fit.h"
#include "foundation/dialogs/help_topic.h"
#include "foundation/text/ui/form_registry.h"
#include "foundation/text/ui/language_wizard.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Opened without lines for the text-collecting command.
[[maybe_unused]] const bool kAlarmClassesFormRegistered =
    (foundation::text::ui::registerForm(
         QStringLiteral("tables"),
         [] { return static_cast<QWidget*>(new logger::tables::ui::TfrmAlarmKlassifizierung(nullptr)); }),
     true);
}  // namespace

namespace logger::tables::ui {

namespace {
// Column 0 of a row holds the address of its line under this role. The constructor writes it and
// selectedLine() reads it, so both must use the same role and the same pointer type.
constexpr int kLineRole = Qt::UserRole + 1;
constexpr int kAlarmClassesHelpContext = 1610;
}  // namespace

// lines may be null: the form registration above opens the dialog that way, and the list then
// stays empty.
TfrmAlarmKlassifizierung::TfrmAlarmKlassifizierung(AlarmClassLines* lines, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmAlarmKlassifizierung"));
    setWindowTitle(QStringLiteral("Alarmierungen unterdücken"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Vorhandene Kanäle:"), this);
    label->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(label);
    cklist_ = new QTreeWidget(this);
    cklist_->setObjectName(QStringLiteral("cklist"));
    cklist_->setColumnCount(4);
    cklist_->setHeaderHidden(true);
    cklist_->setRootIsDecorated(false);
    cklist_->setSelectionBehavior(QAbstractItemView::SelectRows);
    cklist_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const int widths[] = {100, 100, 45, 250};
    for (int i = 0; i < 4; ++i)
        cklist_->setColumnWidth(i, widths[i]);
    // The widths are the least: a line's name is never cut.
    foundation::controls::keepColumnsWideEnough(*cklist_);
    layout->addWidget(cklist_);

    auto* group = new QGroupBox(QStringLiteral(" Alarmierungen:"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto* g = new QHBoxLayout(group);
    checkBox0_ = new QCheckBox(QStringLiteral("&Ereignisprotokollierung"), group);
    checkBox1_ = new QCheckBox(QStringLiteral("&Alarmfenster"), group);
    checkBox2_ = new QCheckBox(QStringLiteral("&Zentralaktoralarm"), group);
    checkBox0_->setObjectName(QStringLiteral("CheckBox0"));
    checkBox1_->setObjectName(QStringLiteral("CheckBox1"));
    checkBox2_->setObjectName(QStringLiteral("CheckBox2"));
    // The numbers are the tags that box() and CheckBox1Click() understand, not positions: the
    // first box carries 3. The signal is clicked, not toggled, because setChecked() in
    // cklistChange() does not emit clicked; showing a line therefore writes nothing back to it.
    // The init-capture copies the tag, as C++17 cannot capture a structured binding by name.
    for (auto [box, tag] : {std::pair{checkBox0_, 3}, std::pair{checkBox1_, 1}, std::pair{checkBox2_, 2}}) {
        g->addWidget(box);
        connect(box, &QCheckBox::clicked, this, [this, tag = tag] { CheckBox1Click(tag); });
    }
    layout->addWidget(group);

    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(QStringLiteral("Schliessen"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OKBtn"));
    auto* help = buttons->addButton(QStringLiteral("Hilfe"), QDialogButtonBox::HelpRole);
    help->setObjectName(QStringLiteral("BitBtn1"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // A button with the help role neither accepts nor rejects, so the dialog stays open behind the
    // topic.
    connect(help, &QPushButton::clicked, this,
            [] { foundation::dialogs::ShowHelpTopic(kAlarmClassesHelpContext); });
    layout->addWidget(buttons);

    // Filling: selection changes are ignored meanwhile.
    filling_ = true;
    checkBox0_->setEnabled(true);
    if (lines) {
        for (int i = 0; i < lines->GetLineCount(); ++i) {
            AlarmClassLine* line = lines->FindALineByNumber(i);
            if (!line || !line->IstKanalAktiviert(true))
                continue;
            // The arguments are bit masks, one per column: bits 0 and 1 together, then bit 2, bit
            // 3 and bit 11. The tree given as parent owns the item.
            auto* item = new QTreeWidgetItem(
                cklist_, QStringList{line->getErstelletext(0b11), line->getErstelletext(1u << 2),
                                     line->getErstelletext(1u << 3), line->getErstelletext(1u << 11)});
            // Stored as void*, which QVariant handles without a registered metatype for the line;
            // the reader has to ask for void* as well.
            item->setData(0, kLineRole, QVariant::fromValue(static_cast<void*>(line)));
        }
    }
    filling_ = false;
    // Connected only after the rows exist, so filling the tree cannot reach cklistChange().
    connect(cklist_, &QTreeWidget::currentItemChanged, this, [this] { cklistChange(); });
    resize(560, 360);
    auto* wizard =
        new foundation::text::ui::TLanguageWizard(this, QStringLiteral("TfrmAlarmKlassifizierung"));
    wizard->Loaded();
}

QCheckBox* TfrmAlarmKlassifizierung::box(int tag) const {
    return tag == 3 ? checkBox0_ : tag == 1 ? checkBox1_ : checkBox2_;
}

// Goes by the current item, not by the selection; null while no row is current, which both callers
// check before they touch a line.
AlarmClassLine* TfrmAlarmKlassifizierung::selectedLine() const {
    const QTreeWidgetItem* item = cklist_->currentItem();
    return item ? static_cast<AlarmClassLine*>(item->data(0, kLineRole).value<void*>()) : nullptr;
}

void TfrmAlarmKlassifizierung::cklistChange() {
    if (filling_)
        return;
    AlarmClassLine* line = selectedLine();
    if (!line)
        return;
    checkBox0_->setChecked(line->eventLogging());
    checkBox1_->setChecked(line->alarmWindow());
    checkBox2_->setChecked(line->centralActuatorAlarm());
    // Read from the box that was set just above, so the order matters. With event logging off and
    // the alarm window flag on, the second box is ticked but greyed.
    checkBox1_->setEnabled(checkBox0_->isChecked());
    checkBox2_->setEnabled(checkBox0_->isChecked());
}

void TfrmAlarmKlassifizierung::CheckBox1Click(int tag) {
    AlarmClassLine* line = selectedLine();
    if (!line)
        return;
    switch (tag) {
        case 1:
            line->SetAlarmFenster(checkBox1_->isChecked());
            break;
        case 2:
            line->SetZentralAktorAlarm(checkBox2_->isChecked());
            break;
        case 3:
            line->SetEventProtokoll(checkBox0_->isChecked());
            // Switching event logging off only greys the other two boxes; this handler does not
            // write their flags, so their ticks stay as they were.
            checkBox1_->setEnabled(checkBox0_->isChecked());
            checkBox2_->setEnabled(checkBox0_->isChecked());
            break;
        default:
            break;
    }
}

}  // namespace logger::tables::ui
