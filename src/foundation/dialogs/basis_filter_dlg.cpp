/*
 * Builds the filter dialog and holds its choices for the caller to read. Dates and channel prefix
 * live in their edits, while the filter type and the check box state are also kept in members.
 * RadioGroup1Click() fits the date controls to the filter type; it runs after a click on a radio
 * button and whenever the dialog is shown. The check box state is loaded in the constructor and
 * stored in the destructor.
 */
#include "foundation/dialogs/basis_filter_dlg.h"

#include "foundation/dialogs/date_time_picker.h"
#include "foundation/settings/accessors.h"
#include "foundation/text/lang.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace foundation::dialogs {

TFrmBasisFilterDLG::TFrmBasisFilterDLG(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmBasisFilterDLG"));
    setWindowTitle(QStringLiteral("Filtern der Ereignissliste..."));
    setWindowFlag(Qt::WindowStaysOnTopHint);

    auto* radio = new QGroupBox(QStringLiteral("Wie Filtern:"));
    radio->setObjectName(QStringLiteral("RadioGroup1"));
    auto* radioLayout = new QVBoxLayout(radio);
    types_ = new QButtonGroup(this);
    // The position in this list becomes the button id and with it the filter type.
    // RadioGroup1Click() compares with 1 and 2, so reordering the entries would change what they
    // do.
    const char* items[] = {"Filtern der Ereignisse nach Datum/Uhrzeit",
                           "Filtern der Ereignisse für einen Tag", "Zeige alle Ereignisse"};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(items[i]));
        b->setObjectName(QStringLiteral("RadioGroup1Item%1").arg(i));
        types_->addButton(b, i);
        radioLayout->addWidget(b);
    }

    group1_ = new QGroupBox(QStringLiteral("Filtereinstellungen"));
    group1_->setObjectName(QStringLiteral("GroupBox1"));
    label1_ = new QLabel(QStringLiteral("Filtern von:"));
    label1_->setObjectName(QStringLiteral("Label1"));
    label2_ = new QLabel(QStringLiteral("Filtern bis:"));
    label2_->setObjectName(QStringLiteral("Label2"));
    first_ = new TVNDateTimePicker;
    first_->setObjectName(QStringLiteral("dtpFirst"));
    last_ = new TVNDateTimePicker;
    last_->setObjectName(QStringLiteral("dtpLast"));
    for (auto* picker : {first_, last_})
        picker->setDisplayFormat(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    auto* grid = new QGridLayout(group1_);
    grid->addWidget(label1_, 0, 0);
    grid->addWidget(first_, 0, 1);
    grid->addWidget(label2_, 1, 0);
    grid->addWidget(last_, 1, 1);

    group2_ = new QGroupBox(QStringLiteral("Art der Filterung"));
    group2_->setObjectName(QStringLiteral("GroupBox2"));
    check_ = new QCheckBox(QStringLiteral("Filtern mit allen \"Nicht quittierten Ereignissen\""));
    check_->setObjectName(QStringLiteral("CheckBox1"));
    (new QVBoxLayout(group2_))->addWidget(check_);

    group3_ = new QGroupBox(QStringLiteral("Kanalbezeichnung beginnt mit..."));
    group3_->setObjectName(QStringLiteral("GroupBox3"));
    edit_ = new QLineEdit;
    edit_->setObjectName(QStringLiteral("Edit1"));
    edit_->setMaxLength(255);
    (new QVBoxLayout(group3_))->addWidget(edit_);

    // Empty and without margins, so it adds no border of its own around the groups a derived
    // dialog puts in.
    extra_ = new QWidget;
    extra_->setLayout(new QVBoxLayout);
    extra_->layout()->setContentsMargins(0, 0, 0, 0);

    apply_ = new QPushButton(QStringLiteral("Anwenden"));
    apply_->setObjectName(QStringLiteral("Button1"));
    apply_->setDefault(true);
    close_ = new QPushButton(QStringLiteral("Schliessen"));
    close_->setObjectName(QStringLiteral("Button2"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(apply_);
    buttons->addWidget(close_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(radio);
    layout->addWidget(group3_);
    // Places the derived dialog's groups between the channel prefix and the date settings.
    layout->addWidget(extra_);
    layout->addWidget(group1_);
    layout->addWidget(group2_);
    layout->addLayout(buttons);

    // idClicked reports clicks but not setChecked(), so SetFilterType() does not reach this
    // handler.
    connect(types_, &QButtonGroup::idClicked, this, [this](int id) { RadioGroup1Click(id); });
    // toggled also fires when the program changes the box, which is why CheckBox1Click() looks at
    // settingBox_.
    connect(check_, &QCheckBox::toggled, this, [this] { CheckBox1Click(); });
    connect(apply_, &QPushButton::clicked, this, &QDialog::accept);
    // Rejecting undoes nothing: the getters go on returning what the user entered, so a caller has
    // to look at the dialog's result before using them.
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);

    // `FormCreate`
    withUnquited_ = settings::readFilterWithUnquited();
    // Marks the change as the program's own while the box takes over the loaded value.
    settingBox_ = true;
    check_->setChecked(withUnquited_);
    settingBox_ = false;
}

// Stores the check box state however the dialog was closed, also after "Schliessen". The exception
// has to be caught here, since one that leaves a destructor ends the program.
TFrmBasisFilterDLG::~TFrmBasisFilterDLG() {
    try {
        settings::writeFilterWithUnquited(withUnquited_);
    } catch (const std::exception&) {
        // A settings file that cannot be written keeps its old value.
    }
}

// Null for a type without a button, that is anything but 0 to 2; callers have to check.
QRadioButton* TFrmBasisFilterDLG::typeButton(int type) const {
    return qobject_cast<QRadioButton*>(types_->button(type));
}

// Keeps the type and checks its button, but leaves labels and pickers as they are. On a dialog
// already on screen, RadioGroup1Click() is needed as well to bring them in line.
void TFrmBasisFilterDLG::SetFilterType(std::uint8_t type) {
    filterType_ = type;
    if (auto* b = typeButton(type))
        b->setChecked(true);
}

QString TFrmBasisFilterDLG::getChannel() const {
    return edit_->text();
}

void TFrmBasisFilterDLG::SetChannel(const QString& text) {
    edit_->setText(text);
}

double TFrmBasisFilterDLG::getFirstDate() const {
    return dateTimeValueOf(first_->dateTime());
}

// Reads the second picker even when the one-day filter has hidden it, so the caller must go by
// filterType() to know whether the value counts.
double TFrmBasisFilterDLG::getLastDate() const {
    return dateTimeValueOf(last_->dateTime());
}

void TFrmBasisFilterDLG::SetFirstDate(double value) {
    first_->setDateTime(dateTimeOfValue(value));
}

void TFrmBasisFilterDLG::SetLastDate(double value) {
    last_->setDateTime(dateTimeOfValue(value));
}

// Takes over only changes that do not come from the constructor's own setChecked().
void TFrmBasisFilterDLG::CheckBox1Click() {
    if (!settingBox_)
        withUnquited_ = check_->isChecked();
}

void TFrmBasisFilterDLG::RadioGroup1Click(int type) {
    filterType_ = std::uint8_t(type);
    // Type 2 shows all events and needs no dates, so the whole group is disabled.
    group1_->setEnabled(type != 2);
    const bool oneDay = type == 1;
    label1_->setText(oneDay ? text::GetText(1793, QStringLiteral("StResFilterDlg2"))
                            : text::GetText(1792, QStringLiteral("StResFilterDlg1")));
    // For one day the first picker is enough. With type 1 the second row disappears and the first
    // picker shows only the date; types 0 and 2 bring both back with the time.
    label2_->setVisible(!oneDay);
    last_->setVisible(!oneDay);
    first_->setDisplayFormat(oneDay ? QStringLiteral("dd.MM.yyyy") : QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    // A background set by style sheet does not follow the enabled state by itself, so grey and
    // white are switched here together with the group.
    const QString grey =
        type == 2 ? QStringLiteral("background: #c0c0c0") : QStringLiteral("background: white");
    first_->setStyleSheet(grey);
    last_->setStyleSheet(grey);
}

void TFrmBasisFilterDLG::showEvent(QShowEvent* event) {
    // The type may have been set before the dialog was shown, or still be the default 0, with no
    // click to trigger the handler. Both calls come before the base class, so the button, labels
    // and pickers fit the type when the dialog appears.
    SetFilterType(filterType_);
    RadioGroup1Click(filterType_);
    QDialog::showEvent(event);
}

}  // namespace foundation::dialogs
