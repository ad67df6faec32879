/*
 * Edits a list of date/time masks in memory and writes it to a settings file. The combo box is
 * both the list and the input field: a reported change of its text, and a timer, redraw the
 * preview through clock_. Typed text joins list_ when the field loses the focus, with the save
 * button or with OK. showList then rebuilds the combo from list_ with signals blocked, so a method
 * that needs the preview to follow has to call showPreview itself.
 */
#include "diagrams/ui/dialogs/date_mask_dialog.h"

#include "diagrams/ui/dialogs/dialog_parts.h"
#include "foundation/dialogs/dialog_texts.h"
#include "foundation/dialogs/flat_bit_btn.h"
#include "foundation/settings/ini_document.h"
#include "foundation/settings/program_folder.h"
#include "foundation/text/ui/form_registry.h"
#include "foundation/text/ui/widget_texts.h"
#include "foundation/time/rlm.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

VRG_REGISTER_FORM("diagrams", diagrams::ui::TfrmDateTimeSettings)

namespace diagrams::ui {

namespace {

namespace fd = foundation::dialogs;

fd::TFlatBitBtn* maskDialogButton(QWidget* parent, const char* name, const char* text) {
    fd::TFlatBitBtn* button = namedButton(name, text, parent);
    button->setMinimumSize(0, 0);  // the insert buttons stay small
    return button;
}

}  // namespace

TfrmDateTimeSettings::TfrmDateTimeSettings(QWidget* parent, QString iniFile)
    : QDialog(parent),
      iniFile_(iniFile.isEmpty() ? foundation::settings::returnIniFile() : std::move(iniFile)),
      clock_([] { return foundation::time::rlm().GetMomentanesDatum(); }) {
    setObjectName(QStringLiteral("frmDateTimeSettings"));
    setWindowTitle(QStringLiteral("Maskeneditor für Datum/Zeit-Anzeige"));
    setProperty("HelpContext", kHelpContext);
    setModal(true);

    edXfmt = new QComboBox(this);
    edXfmt->setObjectName(QStringLiteral("edXfmt"));
    edXfmt->setEditable(true);
    // Enter must not add the text to the combo by itself: an entry missing from list_ would not be
    // written, and deleteClick would not find it.
    edXfmt->setInsertPolicy(QComboBox::NoInsert);
    edXfmt->lineEdit()->setMaxLength(kMaskLength);
    edXfmt->setToolTip(QStringLiteral("Zeigt die aktuelle Maske. Hier können Sie auch direkt Eingaben machen"));
    edXfmt->lineEdit()->installEventFilter(this);
    connect(edXfmt, &QComboBox::editTextChanged, this, [this] { showPreview(); });

    auto* inserts = new QHBoxLayout;
    int n = 0;
    for (const char* caption : {"d", "m", "y", ".", "h", "n", "s", ":", "[ ]"}) {
        auto* button = maskDialogButton(this, "", caption);
        // Replaces the empty name given above: "d" becomes SpeedButton1 and "[ ]" becomes
        // SpeedButton9.
        button->setObjectName(QStringLiteral("SpeedButton%1").arg(++n));
        // The caret stays in the mask field. Taking the focus would also send the field a
        // FocusOut, and eventFilter would store the half-finished mask.
        button->setFocusPolicy(Qt::NoFocus);
        const QString text = QString::fromLatin1(caption);
        button->OnClick = [this, text](fd::TFlatBitBtn&) { insertFromButton(text); };
        inserts->addWidget(button);
    }

    auto* exampleLabel = new QLabel(QStringLiteral("Beispiel für gewählte Maske"), this);
    exampleLabel->setObjectName(QStringLiteral("Label2"));
    preview_ = new QLabel(QStringLiteral("29.12.1997 00:00:00"), this);
    preview_->setObjectName(QStringLiteral("lbBeispiel"));
    // The preview shows a time, never a text of the language.
    preview_->setProperty(foundation::text::ui::kTagProperty, foundation::text::ui::kKeepDesignedTexts);

    auto* save = maskDialogButton(this, "save", "Aktuelle Maske speichern");
    save->OnClick = [this](fd::TFlatBitBtn&) { saveClick(); };
    auto* remove = maskDialogButton(this, "delete", "Aktuelle Maske löschen");
    remove->OnClick = [this](fd::TFlatBitBtn&) { deleteClick(); };

    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(save);
    listButtons->addWidget(remove);
    QHBoxLayout* buttons =
        okCancelHelpRow(*this, {"OKBtn", "&Ok", "CancelBtn", "HelpBtn"}, [this] { OKBtnClick(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edXfmt);
    layout->addLayout(inserts);
    layout->addWidget(exampleLabel);
    layout->addWidget(preview_);
    layout->addLayout(listButtons);
    layout->addLayout(buttons);
    fd::attachFormTranslator(this, QStringLiteral("TfrmDateTimeSettings"));

    list_ = loadDateMasks(iniFile_);
    showList(QString());
    edXfmt->setCurrentIndex(-1);
    edXfmt->setEditText(QString());
    timer_ = new QTimer(this);
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, [this] { showPreview(); });
    // The designed example stands until the first tick or change.
    timer_->start();
}

void TfrmDateTimeSettings::setClock(std::function<std::int32_t()> clock) {
    clock_ = std::move(clock);
    showPreview();
}

// Asks clock_ anew each time, so a tick moves the shown time on even when the mask is unchanged.
// clock_ must hold a function; calling an empty one throws.
void TfrmDateTimeSettings::showPreview() {
    preview_->setText(dateMaskPreview(edXfmt->currentText(), clock_()));
}

void TfrmDateTimeSettings::showList(const QString& selected) {
    // Clearing and refilling passes through other texts, as the first item added becomes current,
    // so the signals that would preview them are blocked.
    const QSignalBlocker quiet(edXfmt);
    edXfmt->clear();
    edXfmt->addItems(list_.masks());
    edXfmt->setCurrentIndex(list_.indexOf(selected));
    edXfmt->setEditText(selected);
}

void TfrmDateTimeSettings::SetSelected(const QString& mask) {
    const int index = list_.indexOf(mask);
    edXfmt->setCurrentIndex(index);
    if (index < 0)
        edXfmt->setEditText(QString());
    showPreview();
}

// Returns the entry at the current index and not the typed text: a mask that is typed but not yet
// taken into the list does not count. With no entry selected the result is empty.
QString TfrmDateTimeSettings::GetSelected() const {
    return edXfmt->currentIndex() < 0 ? QString() : edXfmt->itemText(edXfmt->currentIndex());
}

void TfrmDateTimeSettings::insertFromButton(const QString& caption) {
    const QChar letter = caption == QStringLiteral("[ ]") ? QLatin1Char(' ') : caption.at(0);
    // Insert replaces the selection, as typing would; the length limit of the field holds.
    edXfmt->lineEdit()->insert(QString(letter));
}

void TfrmDateTimeSettings::saveClick() {
    const QString text = edXfmt->currentText();
    if (text.isEmpty())
        return;
    list_.add(text);
    const int index = list_.indexOf(text);
    showList(list_.masks().at(index));
}

// Removes the mask that stands in the field. A text without an entry changes nothing, not even the
// file.
void TfrmDateTimeSettings::deleteClick() {
    if (!list_.remove(edXfmt->currentText()))
        return;
    try {
        saveDateMasks(iniFile_, list_);
    } catch (const foundation::settings::IniWriteError&) {
        // A read-only settings file keeps the old list on disk; the dialog still shows the change.
    }
    showList(QString());
    edXfmt->setCurrentIndex(-1);
    // showList emptied the field with its signals blocked, so the preview would otherwise keep the
    // deleted mask until the next tick.
    showPreview();
}

// Takes in the typed mask first, so that it is written with the list and GetSelected finds it as
// the current entry. The dialog closes even if writing fails.
void TfrmDateTimeSettings::OKBtnClick() {
    saveClick();
    try {
        saveDateMasks(iniFile_, list_);
    } catch (const foundation::settings::IniWriteError&) {
        // Nothing more to do: the list stays as it was on disk.
    }
    accept();
}

bool TfrmDateTimeSettings::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edXfmt->lineEdit() && event->type() == QEvent::FocusOut)
        saveClick();
    // Passed on, since the line edit has its own work to do when it loses the focus.
    return QDialog::eventFilter(watched, event);
}

}  // namespace diagrams::ui
