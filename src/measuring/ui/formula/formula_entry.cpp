// TfrmFormulaEntry: the window, its lists and keypad, the fields and their edits.

#include "measuring/ui/formula/formula_entry.h"

#include "foundation/dialogs/help_topic.h"
#include "foundation/services.h"
#include "foundation/text/ui/form_registry.h"
#include "foundation/text/ui/language_wizard.h"
#include "foundation/time/markers.h"
#include "logger/setup/darudezo.h"
#include "logger/setup/unit_table.h"
#include "foundation/text/ui/widget_texts.h"
#include "measuring/formula/entry_rules.h"
#include "measuring/formula/error_sink.h"
#include "measuring/formula/line_names.h"
#include "measuring/formula/symbols.h"
#include "measuring/formula/vars_object.h"
#include "measuring/line/dline.h"
#include "measuring/list/multi_line.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

// Lets the user type, check and store numbered formulas in a modal window. Opening makes the
// lines, builds a variable table over them, fills the lists and shows formula 1. Name,
// description, unit and limits go into an existing record as soon as their field is left, whereas
// formula text waits, written in red, for Validate. After a stored formula, refreshAfterChange
// makes lines, table and variable list again, in that order, because each step reads the result of
// the one before. The flag showing_ marks the times when the window itself fills the fields, so
// that the handlers do not write those values back.
VRG_REGISTER_FORM("measuring", measuring::formula::ui::TfrmFormulaEntry)

namespace measuring::formula::ui {

namespace {

using foundation::time::kNoValue;
namespace cf = logger::setup::channel_field;

constexpr std::int32_t kEntryHelpContext = 2117;
constexpr int kFormulaField = 50;
constexpr int kNameField = 10;
constexpr int kDescriptionField = 50;
constexpr int kRecordDescription = 64;

// The label gets no parent here; it passes to the dialog when its layout is installed there. With
// a buddy, the letter after "&" in the text becomes a shortcut that moves the focus to that field.
QLabel* entryLabel(const char* name, const QString& text, QWidget* buddy = nullptr) {
    auto* l = new QLabel(text);
    l->setObjectName(QString::fromLatin1(name));
    if (buddy != nullptr) {
        l->setBuddy(buddy);
    }
    return l;
}

// Buttons in a QDialog are auto-default unless told otherwise, and Enter would then press the
// focused one. Switching that off leaves Enter to the one default button, "Schliessen".
QPushButton* entryButton(const char* name, const QString& text) {
    auto* b = new QPushButton(text);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// A maxLength of 0 keeps Qt's own limit; the two limit fields use this, since parseLimit judges
// their text instead.
QLineEdit* entryEdit(const char* name, int maxLength) {
    auto* e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0) {
        e->setMaxLength(maxLength);
    }
    return e;
}

// Works on a copy of the field's palette and replaces just two colours. Callers undo a mark by
// passing the dialog's own Text and Base colours.
void markField(QWidget* field, const QColor& text, const QColor& base) {
    QPalette p = field->palette();
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Base, base);
    field->setPalette(p);
}

}  // namespace

// One object for the whole program, handed out by reference so that callers can fill it. Each
// window copies it when constructed, so a later change reaches the next window but not one already
// open.
FormulaEntryParts& programFormulaEntryParts() {
    static FormulaEntryParts parts;
    return parts;
}

TfrmFormulaEntry::TfrmFormulaEntry(QWidget* parent) : TfrmFormulaEntry(programFormulaEntryParts(), parent) {}

// Null parts are replaced in the window's own copy, so the program's parts keep their nulls and
// are resolved again for the next window. The order at the end matters: the widgets must exist
// before they are connected and handed to the language wizard, and open() needs all of them
// because it fills the lists and shows formula 1.
TfrmFormulaEntry::TfrmFormulaEntry(FormulaEntryParts parts, QWidget* parent)
    : QDialog(parent), parts_(std::move(parts)), lower_(kNoValue), upper_(kNoValue) {
    if (parts_.setup == nullptr) {
        parts_.setup = &logger::setup::MeasurementSetup();
    }
    if (parts_.lines == nullptr) {
        parts_.lines = &list::MultiLine();
    }
    if (parts_.vars == nullptr) {
        parts_.vars = &VarsObject();
    }
    if (parts_.units == nullptr) {
        parts_.units = &logger::setup::Einheit();
    }
    if (parts_.store == nullptr) {
        parts_.store = &FormelDat();
    }
    // Set before any compile, because compiles() passes this context on and errors are reported
    // through its sink.
    set_.context.sink = &formulaErrorSink();
    setObjectName(QStringLiteral("frmFormulaEntry"));
    setWindowTitle(QStringLiteral("Formeln eingeben/editieren"));
    setModal(true);
    buildWindow();
    connectFields();
    auto* wizard = new foundation::text::ui::TLanguageWizard(this, QStringLiteral("TfrmFormulaEntry"));
    wizard->Loaded();
    open();
}

TfrmFormulaEntry::~TfrmFormulaEntry() = default;

// Creates the widgets without parents; installing the outer layout on the dialog at the end makes
// them its children. Only the buttons are connected here, the fields follow in connectFields.
void TfrmFormulaEntry::buildWindow() {
    number_ = new QSpinBox;
    number_->setObjectName(QStringLiteral("SpinEdit1"));
    number_->setRange(kFirstNumber, kLastNumber);
    formula_ = entryEdit("FormelEdit", kFormulaField);
    // A changed formula is written in red until the window has checked and taken it.
    formula_->setToolTip(QStringLiteral("Rot geschrieben: noch nicht übernommen. \"Hinzufügen\" oder "
                                        "\"Schliessen\" prüft und übernimmt die Formel."));
    name_ = entryEdit("NameEdit", kNameField);
    description_ = entryEdit("BeschreibungEdit", kDescriptionField);
    unit_ = new QComboBox;
    unit_->setObjectName(QStringLiteral("EinheitCombo"));
    lowerEdit_ = entryEdit("UntererGrenzwert", 0);
    upperEdit_ = entryEdit("ObererGrenzwert", 0);
    suppression_ = new QSpinBox;
    suppression_->setObjectName(QStringLiteral("AlarmSpin"));
    // The range keeps the value within the std::uint8_t it is cast to when it goes to the line.
    suppression_->setRange(1, 100);
    functions_ = new QListWidget;
    functions_->setObjectName(QStringLiteral("FunktionenList"));
    // The function names are the language's own spellings in every language.
    functions_->setProperty(foundation::text::ui::kTagProperty, foundation::text::ui::kKeepDesignedTexts);
    variables_ = new QListWidget;
    variables_->setObjectName(QStringLiteral("VariablenList"));

    auto* fields = new QGridLayout;
    fields->addWidget(entryLabel("Label1", QStringLiteral("Nr.:"), number_), 0, 0);
    fields->addWidget(number_, 0, 1);
    fields->addWidget(entryLabel("Label2", QStringLiteral("&Formel:"), formula_), 1, 0);
    fields->addWidget(formula_, 1, 1, 1, 3);
    fields->addWidget(entryLabel("Label3", QStringLiteral("&Name:"), name_), 2, 0);
    fields->addWidget(name_, 2, 1);
    fields->addWidget(entryLabel("Label4", QStringLiteral("&Beschreibung:"), description_), 3, 0);
    fields->addWidget(description_, 3, 1, 1, 3);
    fields->addWidget(entryLabel("Label5", QStringLiteral("&Einheit:"), unit_), 4, 0);
    fields->addWidget(unit_, 4, 1);
    fields->addWidget(entryLabel("Label6", QStringLiteral("Unterer Grenzwert:"), lowerEdit_), 5, 0);
    fields->addWidget(lowerEdit_, 5, 1);
    fields->addWidget(entryLabel("Label7", QStringLiteral("Oberer Grenzwert:"), upperEdit_), 5, 2);
    fields->addWidget(upperEdit_, 5, 3);
    fields->addWidget(entryLabel("Label8", QStringLiteral("Alarmunterdrückung:"), suppression_), 6, 0);
    fields->addWidget(suppression_, 6, 1);

    auto* lists = new QGridLayout;
    lists->addWidget(entryLabel("Label9", QStringLiteral("Eingebaute Funktionen:"), functions_), 0, 0);
    lists->addWidget(entryLabel("Label10", QStringLiteral("Verfügbare Variablen:"), variables_), 0, 1);
    lists->addWidget(functions_, 1, 0);
    lists->addWidget(variables_, 1, 1);
    lists->addWidget(buildKeypad(), 1, 2);

    auto* close = entryButton("SchliessenBtn", QStringLiteral("&Schliessen"));
    close->setDefault(true);
    // A caption of its own: the keypad has a "+" that only types the sign.
    auto* add = entryButton("HinzuBtn", QStringLiteral("Hin&zufügen"));
    add->setToolTip(QStringLiteral("Klicken, um die Formel hinzuzufügen"));
    variablesButton_ = entryButton("VariablenBtn", QStringLiteral("&Variablen"));
    // The button follows the editVariables hook as it was when the window was made; a hook set
    // later does not enable it.
    variablesButton_->setEnabled(static_cast<bool>(parts_.editVariables));
    auto* humidity = entryButton("FeuchteBtn", QStringLiteral("Feuchteformeln"));
    auto* load = entryButton("LadenBtn", QStringLiteral("&Laden"));
    load->setToolTip(QStringLiteral("Eine Formel aus der Formelsammlung laden"));
    save_ = entryButton("SpeichernBtn", QStringLiteral("S&peichern"));
    // Why it may be greyed: only a formula taken by the window and named goes into the collection.
    save_->setToolTip(
        QStringLiteral("Die hinzugefügte Formel unter ihrem Namen in der Formelsammlung speichern"));
    auto* help = entryButton("HelpBtn", QStringLiteral("&Hilfe"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {add, variablesButton_, humidity, load, save_}) {
        buttons->addWidget(b);
    }
    buttons->addStretch();
    buttons->addWidget(close);
    buttons->addWidget(help);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);
    resize(720, 520);

    connect(close, &QPushButton::clicked, this, [this] {
        if (Validate()) {
            // Validate has just run, so the flag tells done(), which accept() calls, not to run it
            // a second time.
            closeAccepted_ = true;
            accept();
        }
    });
    // The result is not needed: when the formula is refused, the window simply stays as it is,
    // with the formula still in red.
    connect(add, &QPushButton::clicked, this, [this] { Validate(); });
    connect(variablesButton_, &QPushButton::clicked, this, [this] { VariablesClick(); });
    connect(humidity, &QPushButton::clicked, this, [this] { HumidityClick(); });
    connect(load, &QPushButton::clicked, this, [this] { LoadClick(); });
    connect(save_, &QPushButton::clicked, this, [this] { SaveClick(); });
    connect(help, &QPushButton::clicked, this, [] { foundation::dialogs::ShowHelpTopic(kEntryHelpContext); });
}

QWidget* TfrmFormulaEntry::buildKeypad() {
    // Listed row by row for a grid of four columns. Index 14, the "3", lands in row 14 / 4 = 3 and
    // column 14 % 4 = 2, and is named Key15.
    static constexpr std::array<const char*, 20> kKeys{"(", ")", ";", "^", "7", "8", "9", "/", "4", "5",
                                                       "6", "*", "1", "2", "3", "-", "0", ".", "Pi", "+"};
    auto* pad = new QWidget;
    pad->setObjectName(QStringLiteral("KeypadPanel"));
    auto* grid = new QGridLayout(pad);
    grid->setSpacing(2);
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        auto* key = new QPushButton(QString::fromLatin1(kKeys[i]));
        key->setObjectName(QStringLiteral("Key%1").arg(i + 1));
        // The caption is also the text that gets inserted, so a translated caption would change
        // what the key types.
        key->setProperty(foundation::text::ui::kTagProperty, foundation::text::ui::kKeepDesignedTexts);
        key->setAutoDefault(false);
        // A key that took the focus would make the formula field gain it again afterwards, and
        // eventFilter would then move the caret to the end. Without focus the caret stays where
        // the user put it.
        key->setFocusPolicy(Qt::NoFocus);
        key->setFixedSize(32, 26);
        connect(key, &QPushButton::clicked, this, [this, key] { InsertAtCaret(key->text()); });
        grid->addWidget(key, static_cast<int>(i / 4), static_cast<int>(i % 4));
    }
    return pad;
}

void TfrmFormulaEntry::connectFields() {
    // The spin box reports typed digits one by one: going from 5 to 12 by keyboard shows formula 1
    // first and then formula 12.
    connect(number_, &QSpinBox::valueChanged, this, [this](int n) {
        if (!showing_) {
            ChooseNumber(n);
        }
    });
    // textEdited is not raised by setText, so filling the field from a record or from the store
    // does not mark it; those paths call markFormulaChanged themselves.
    connect(formula_, &QLineEdit::textEdited, this, [this] { markFormulaChanged(true); });
    formula_->installEventFilter(this);
    connect(name_, &QLineEdit::editingFinished, this, [this] { FieldValidate(); });
    connect(description_, &QLineEdit::editingFinished, this, [this] { FieldValidate(); });
    // activated comes only from the user's choice, not from setCurrentIndex, so showing a unit
    // does not write it back.
    connect(unit_, &QComboBox::activated, this, [this] { FieldValidate(); });
    connect(lowerEdit_, &QLineEdit::editingFinished, this, [this] { LowerLimitValidate(); });
    connect(upperEdit_, &QLineEdit::editingFinished, this, [this] { UpperLimitValidate(); });
    // The suppression goes straight to the live line and not into the record. That is why
    // refreshAfterChange has to set it again once the lines have been made anew.
    connect(suppression_, &QSpinBox::valueChanged, this, [this](int value) {
        if (showing_) {
            return;
        }
        if (line::TDLine* line = currentLine()) {
            line->SetFormelVerzoegerung(static_cast<std::uint8_t>(value));
        }
    });
    connect(functions_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { FunctionDoubleClicked(functions_->row(item)); });
    connect(variables_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { VariableDoubleClicked(variables_->row(item)); });
}

// `FormShow`: lines made, lists filled, formula 1 shown.
void TfrmFormulaEntry::open() {
    parts_.setup->createLines();
    fillFunctions();
    buildTable();
    restartMeasuring();
    fillVariables();
    fillUnits();
    // 0 lies outside 1 to 500, so ChooseNumber(1) below cannot mistake formula 1 for one already
    // shown and return early.
    shownNumber_ = 0;
    {
        const QSignalBlocker quiet(number_);
        number_->setValue(kFirstNumber);
    }
    ChooseNumber(kFirstNumber);
}

void TfrmFormulaEntry::fillFunctions() {
    functions_->clear();
    // Row 0 is blank, so row r above it holds the symbol with code tkSemi + r - 1.
    functions_->addItem(QString());
    for (int code = tkSemi; code <= tkSgn; ++code) {
        functions_->addItem(QString::fromLatin1(SymTab[static_cast<std::size_t>(code)]));
    }
}

void TfrmFormulaEntry::fillVariables() {
    QStringList entries;
    const list::tMultiLine& lines = *parts_.lines;
    // The table supplies the entries and LongName turns each name into the form shown.
    // VariableDoubleClicked goes the other way with ShortName before inserting.
    VarTabFillListe(set_.table.get(), entries, [&lines](const QString& name) { return LongName(lines, name); });
    variables_->clear();
    variables_->addItems(entries);
}

void TfrmFormulaEntry::fillUnits() {
    unit_->clear();
    // ReturnByOrder counts from 1 and gives a position in the list, not a unit number. Unit
    // numbers are therefore converted through the unit's text in chosenUnit and showUnit.
    for (int i = 1; i <= parts_.units->MaxRecs(); ++i) {
        unit_->addItem(parts_.units->ReturnByOrder(i));
    }
    // A combo box selects the first entry it is given; without this line an untouched field would
    // count as that unit.
    unit_->setCurrentIndex(-1);
}

// Has to run again after each change to the lines or the user variables, since compiles() checks
// names against this table.
void TfrmFormulaEntry::buildTable() {
    BuildVarTab(*parts_.lines, *parts_.vars, set_);
}

// The hook is optional; when none is set, nothing happens here.
void TfrmFormulaEntry::restartMeasuring() {
    if (const auto& restart = services().formulas.restartMeasuring) {
        restart();
    }
}

// Call it only after the set-up holds the new record, because the lines are made from the set-up.
// The steps must keep their order: lines, calculation, suppression, table, restart, list.
void TfrmFormulaEntry::refreshAfterChange() {
    parts_.setup->createLines();
    if (const auto& calculate = services().formulas.calcAllNewFormulas) {
        calculate();
    }
    // Looked up only now because a number that was unused until this change gets its line through
    // createLines above.
    if (line::TDLine* line = currentLine()) {
        line->SetFormelVerzoegerung(static_cast<std::uint8_t>(suppression_->value()));
    }
    buildTable();
    restartMeasuring();
    fillVariables();
}

int TfrmFormulaEntry::number() const {
    return number_->value();
}

// Formula 12 is looked up as device -1, channel -12; the largest number, 500, still fits
// std::int16_t. The result is null for a number without a record, and callers use that to tell a
// new formula from an existing one.
logger::setup::TKanalRecord* TfrmFormulaEntry::currentRecord() const {
    return parts_.setup->FindeKanalRecord(-1, static_cast<std::int16_t>(-number()));
}

// The same key as currentRecord, but in the line list. A record and its line can be missing
// independently, so callers test each pointer.
line::TDLine* TfrmFormulaEntry::currentLine() const {
    return parts_.lines->FindALineByDeviceAndChannel(-1, -number());
}

// Gives -1 when no unit is selected, otherwise the unit number found through the shown text.
std::int32_t TfrmFormulaEntry::chosenUnit() const {
    return unit_->currentIndex() < 0 ? -1 : parts_.units->RtWelches(unit_->currentText());
}

// A negative unit clears the selection. So does a unit whose text is not in the list, as findText
// then returns -1, and chosenUnit would report -1 from then on.
void TfrmFormulaEntry::showUnit(std::int32_t unit) {
    const QSignalBlocker quiet(unit_);
    unit_->setCurrentIndex(unit < 0 ? -1 : unit_->findText(parts_.units->RTEinheitDat(unit)));
}

// Writes both fields from lower_ and upper_, so a refused text still standing in a field is
// replaced by the last accepted value and its mark goes.
void TfrmFormulaEntry::showLimits() {
    lowerEdit_->setText(limitText(lower_));
    upperEdit_->setText(limitText(upper_));
    markField(lowerEdit_, palette().color(QPalette::Text), palette().color(QPalette::Base));
    markField(upperEdit_, palette().color(QPalette::Text), palette().color(QPalette::Base));
}

// Switching to changed also disables saving, but switching back does not enable it. Callers that
// clear the mark must decide about the button afterwards, as ChooseNumber and Validate do.
void TfrmFormulaEntry::markFormulaChanged(bool changed) {
    formulaChanged_ = changed;
    markField(formula_, changed ? QColor(Qt::red) : palette().color(QPalette::Text),
              palette().color(QPalette::Base));
    if (changed) {
        enableSave(false);
    }
}

void TfrmFormulaEntry::enableSave(bool on) {
    save_->setEnabled(on);
}

// Goes in at the caret even while another field has the focus, and replaces selected text. The
// field's limit of 50 characters applies here too.
void TfrmFormulaEntry::InsertAtCaret(const QString& text) {
    formula_->insert(text);
    markFormulaChanged(true);
}

void TfrmFormulaEntry::FunctionDoubleClicked(int row) {
    // item() returns null for a row outside the list, so a bad index has no effect.
    if (QListWidgetItem* item = functions_->item(row)) {
        InsertAtCaret(item->text());
    }
}

void TfrmFormulaEntry::VariableDoubleClicked(int row) {
    if (QListWidgetItem* item = variables_->item(row)) {
        InsertAtCaret(ShortName(*parts_.lines, item->text()));
    }
}

// Writes all three fields at once, whichever was left. For a number without a record nothing is
// written; the values stay in the fields until Validate makes the record.
void TfrmFormulaEntry::FieldValidate() {
    if (showing_) {
        return;
    }
    if (logger::setup::TKanalRecord* record = currentRecord()) {
        record->setDescription(description_->text().left(kRecordDescription));
        record->setText(cf::kShortName, 11, name_->text().left(kNameField));
        record->setUnitIndex(chosenUnit());
        parts_.setup->SetNTS(true);
    }
    // A formula still in red keeps saving disabled, even when the name has just been filled in.
    enableSave(!name_->text().isEmpty() && !formulaChanged_);
}

bool TfrmFormulaEntry::LowerLimitValidate() {
    return limitValidate(lowerEdit_, false);
}

bool TfrmFormulaEntry::UpperLimitValidate() {
    return limitValidate(upperEdit_, true);
}

// Checks the new value against the other limit as last accepted, not against the text in the other
// field. With lower_ at 10, typing 5 as upper limit asks limitsFit(10, 5). On refusal the text
// stays with a tinted background, while the member and the record keep their old value.
bool TfrmFormulaEntry::limitValidate(QLineEdit* field, bool upper) {
    const std::optional<double> value = parseLimit(field->text());
    const bool fits = value && (upper ? limitsFit(lower_, *value) : limitsFit(*value, upper_));
    if (!fits) {
        markField(field, palette().color(QPalette::Text), QColor(255, 200, 200));
        return false;
    }
    (upper ? upper_ : lower_) = *value;
    markField(field, palette().color(QPalette::Text), palette().color(QPalette::Base));
    if (logger::setup::TKanalRecord* record = currentRecord()) {
        if (upper) {
            record->setUpperLimit(*value);
        } else {
            record->setLowerLimit(*value);
        }
        parts_.setup->SetNTS(true);
    }
    return true;
}

// QDialog sends Esc and the window frame's close button through reject() to this method, so those
// ways out validate and store just as "Schliessen" does. Returning without calling the base class
// is what keeps the window open.
void TfrmFormulaEntry::done(int result) {
    // Closing validates first; a formula that does not compile keeps the window open.
    if (!closeAccepted_ && !Validate()) {
        return;
    }
    // Reset so that the flag covers a single closing; a reopened window validates again.
    closeAccepted_ = false;
    QDialog::done(result);
}

// Only adds the caret move; the event itself always goes on to the base class. The queued call has
// the field as its context, so Qt drops it if the field is destroyed first.
bool TfrmFormulaEntry::eventFilter(QObject* watched, QEvent* event) {
    if (watched == formula_ && event->type() == QEvent::FocusIn) {
        // After the line edit placed the caret itself (a click puts it where the mouse was).
        QMetaObject::invokeMethod(formula_, [this] { formula_->end(false); }, Qt::QueuedConnection);
    }
    return QDialog::eventFilter(watched, event);
}

// Looks at the program's line list, not at the parts given to a window.
bool formulaEntryAvailable() {
    return foundation::SystemOffenAndNotIsUser() && list::MultiLine().HasLines();
}

// exec() blocks until done() lets the window close. Its result is ignored because accepted changes
// are already in the set-up by then.
void openFormulaEntry(QWidget* parent) {
    TfrmFormulaEntry window(parent);
    window.exec();
}

}  // namespace measuring::formula::ui
