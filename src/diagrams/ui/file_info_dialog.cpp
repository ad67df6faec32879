/*
 * Lets the user edit title, editor and comment of a measurement setup. The constructor fills the
 * fields from setup_, the dialog's own object, and OkClick writes them back there before it
 * accepts; Cancel leaves setup_ as it was.
 */
#include "diagrams/ui/file_info_dialog.h"

#include "diagrams/ui/dialogs/dialog_parts.h"
#include "foundation/dialogs/dialog_texts.h"
#include "foundation/text/ui/form_registry.h"
#include "foundation/text/ui/widget_texts.h"
#include "logger/setup/darudezo.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

VRG_REGISTER_FORM("diagrams", diagrams::ui::TfrmFileInfo)

namespace diagrams::ui {

namespace {

namespace fd = foundation::dialogs;

constexpr int kFileInfoEditLength = 80;
// Applied to each comment line separately, so a line of 300 characters keeps its first 255. Title
// and editor are already held to 80 by their edits.
constexpr int kFileInfoStoredLength = 255;

}  // namespace

// A null setup is allowed: the dialog then starts from a default-constructed one, and the code
// below needs no null check.
TfrmFileInfo::TfrmFileInfo(logger::setup::DArudezo* setup, QWidget* parent)
    : QDialog(parent), setup_(setup ? *setup : logger::setup::MeasurementSetup()) {
    setObjectName(QStringLiteral("frmFileInfo"));
    setWindowTitle(QStringLiteral("Datei-Information"));
    setProperty("HelpContext", kHelpContext);
    setModal(true);
    eTitel = new QLineEdit(this);
    eTitel->setObjectName(QStringLiteral("eTitel"));
    eTitel->setMaxLength(kFileInfoEditLength);
    eBearbeiter = new QLineEdit(this);
    eBearbeiter->setObjectName(QStringLiteral("eBearbeiter"));
    eBearbeiter->setMaxLength(kFileInfoEditLength);
    eKommentar = new QPlainTextEdit(this);
    eKommentar->setObjectName(QStringLiteral("eKommentar"));
    eKommentar->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The comment is the user's, not a designed text the language would replace.
    eKommentar->setProperty(foundation::text::ui::kTagProperty, foundation::text::ui::kKeepDesignedTexts);

    auto* fields = new QFormLayout;
    fields->addRow(namedLabel("Label1", "Titel:", this), eTitel);
    fields->addRow(namedLabel("Label2", "Bearbeiter:", this), eBearbeiter);
    fields->addRow(namedLabel("Label3", "Kommentar:", this), eKommentar);
    QHBoxLayout* buttons =
        okCancelHelpRow(*this, {"OkBtn", "&Ok", "CancelBtn", "HelpBtn"}, [this] { OkClick(); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    fd::attachFormTranslator(this, QStringLiteral("TfrmFileInfo"));

    eBearbeiter->setText(setup_.getBearbeiter());
    eTitel->setText(setup_.GetTitle());
    // Joining with line feeds is the counterpart of the split in OkClick: the lines "a" and "b"
    // are shown as two rows and come back as the same two lines.
    eKommentar->setPlainText(setup_.getFileComment().join(QLatin1Char('\n')));
}

void TfrmFileInfo::OkClick() {
    // The comment first: storing it empties title and editor.
    QStringList lines = eKommentar->toPlainText().split(QLatin1Char('\n'));
    // Splitting an empty text yields one empty string, not an empty list. Without this step a
    // blank field would be stored as a comment of one empty line. Empty lines within or after
    // other text are kept.
    if (lines == QStringList{QString()})
        lines.clear();
    for (QString& line : lines)
        line.truncate(kFileInfoStoredLength);
    setup_.setFileComment(lines);
    setup_.SetTitle(eTitel->text().left(kFileInfoStoredLength));
    setup_.setBearbeiter(eBearbeiter->text().left(kFileInfoStoredLength));
    // Comes last, so that setup_ is complete when exec returns to the caller.
    accept();
}

}  // namespace diagrams::ui
