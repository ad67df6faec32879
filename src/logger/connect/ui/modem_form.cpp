/*
 * Builds the dialog for one modem entry from two parallel tables: modemFields() gives the member
 * and capacity of each field, kLooks its caption and control name. The constructor makes a line
 * edit per field and fills it from the caller's entry. OkBtnClick reads the edits back through the
 * same table, trims the texts, checks the name and only then writes the entry. The database is
 * only asked whether a name is taken, so storing the result there is left to the caller. With null
 * pointers the fields start empty and nothing is stored.
 */
#include "logger/connect/ui/modem_form.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "foundation/dialogs/message_box.h"
#include "foundation/text/lang.h"
#include "foundation/text/ui/form_registry.h"
#include "foundation/text/ui/language_wizard.h"
#include "logger/connect/modem_texts.h"

VRG_REGISTER_FORM("modem", logger::connect::TModemForm)

namespace logger::connect {

namespace {

namespace dlg = foundation::dialogs;

// Caption and control name of each field, in the order of modemFields().
struct FieldLook {
    const char* caption;
    const char* name;
};
// The row index ties this table to modemFields(): a field inserted there needs its row at the same
// place here. Too many rows do not compile, but too few leave null captions and names at the end.
constexpr std::array<FieldLook, kModemFieldCount> kLooks{{
    {"&Name", "edName"},
    {"&Initialisieren", "edInit"},
    {"&Wählen", "edDial"},
    {"&Dial &suffix", "edDialSuffix"},
    {"Wählen abbrechen", "edDialCancel"},
    {"Auflegen", "edHangUp"},
    {"Konfigurieren", "edConfigure"},
    {"Antworten", "edAnswer"},
    {"Okay", "edOk"},
    {"&Connect", "edConnect"},
    {"&Busy", "edBusy"},
    {"&Voice", "edVoice"},
    {"N&o Carrier", "edNoCarrier"},
    {"No Dial&tone", "edNoDialtone"},
    {"&Error", "edError"},
    {"&Ring", "edRing"},
}};
// Row 0 is the name and rows 1 to 7 are the commands, "Initialisieren" to "Antworten".
constexpr int kFirstReply = 8;  // the replies begin with "Okay"

}  // namespace

TModemForm::TModemForm(QWidget* parent, const TModemDatabase* database, ModemEntry* entry)
    : QDialog(parent), database_(database), entry_(entry), originalName_(entry ? entry->name : QString()) {
    setObjectName(QStringLiteral("ModemForm"));
    setWindowTitle(QStringLiteral("Modem Information"));
    auto* commands = new QGroupBox(QStringLiteral("Befehle"));
    commands->setObjectName(QStringLiteral("gbCommands"));
    auto* replies = new QGroupBox(QStringLiteral("Rückgabe-Codes"));
    replies->setObjectName(QStringLiteral("gbReplies"));
    auto* commandForm = new QFormLayout(commands);
    auto* replyForm = new QFormLayout(replies);
    auto* nameForm = new QFormLayout;
    const auto& fields = modemFields();
    for (int i = 0; i < kModemFieldCount; ++i) {
        auto* edit = new QLineEdit(entry ? entry->*fields[std::size_t(i)].member : QString());
        edit->setObjectName(QLatin1String(kLooks[std::size_t(i)].name));
        // This also cuts a stored text that is too long, since setMaxLength truncates what the
        // edit already holds.
        edit->setMaxLength(fields[std::size_t(i)].capacity);
        auto* label = new QLabel(QString::fromUtf8(kLooks[std::size_t(i)].caption));
        // Swaps the prefix of the control name: "edInit" gives the label "lblInit".
        label->setObjectName(QStringLiteral("lbl") + edit->objectName().mid(2));
        label->setBuddy(edit);
        edits_[std::size_t(i)] = edit;
        (i == 0 ? nameForm : i < kFirstReply ? commandForm : replyForm)->addRow(label, edit);
    }
    // The name is an INI section name, which cannot hold brackets.
    edits_[0]->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^\\[\\]]*")), this));

    auto* ok = new QPushButton(QStringLiteral("&OK"));
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Abbrechen"));
    cancel->setObjectName(QStringLiteral("btnCancel"));
    connect(ok, &QPushButton::clicked, this, &TModemForm::OkBtnClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* groups = new QHBoxLayout;
    groups->addWidget(commands);
    groups->addWidget(replies);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(nameForm);
    layout->addLayout(groups);
    layout->addLayout(buttons);
    (new foundation::text::ui::TLanguageWizard(this, QStringLiteral("TModemForm")))->Loaded();
}

void TModemForm::OkBtnClick() {
    // The work is done on a copy, so a refused name leaves the caller's entry as it was.
    ModemEntry edited = entry_ ? *entry_ : ModemEntry{};
    const auto& fields = modemFields();
    for (int i = 0; i < kModemFieldCount; ++i)
        edited.*fields[std::size_t(i)].member = edits_[std::size_t(i)]->text();
    edited = trimmedToCapacities(edited);
    // Blanks before the name would not survive as a section name either.
    edited.name = edited.name.trimmed();
    // The focus goes back to the name, the only field that is checked.
    auto refuse = [this](ConnectText text) {
        edits_[0]->setFocus();
        dlg::ShowMessageBox(connectText(text), dlg::mt::Warning, dlg::mb::OK | dlg::mb::Cancel, true, 0);
    };
    // A name made of blanks only has become empty by now and is refused here.
    if (edited.name.isEmpty()) {
        refuse(kTextModemNameRequired);
        return;
    }
    // An entry may keep its own name or change only its case, "home" to "Home", although the
    // database contains it. For a new entry originalName_ is empty, so its name is looked up in
    // any case.
    if (edited.name.compare(originalName_, Qt::CaseInsensitive) != 0 && database_ &&
        database_->contains(edited.name)) {
        refuse(kTextModemAlreadyExists);
        return;
    }
    if (entry_)
        *entry_ = edited;
    accept();
}

}  // namespace logger::connect
