/*
 * Lets the user pick the program's printer and edit margins, orientation, colours and the PDF file
 * path. The printer and its set-up change at once, in BitBtn1Click and EinrichtenClick, while the
 * other values wait in the controls, orientation_ and colors_ until done writes them. Each list
 * row keeps the real printer name under Qt::UserRole and displays the one from shownPrinterName,
 * so code that acts on a printer reads the role and not the text. SetzeDrucker then brings the
 * label and the PDF controls in line with the printer in effect.
 */
#include "reports/print/ui/defprn_form.h"

#include "foundation/dialogs/dialog_texts.h"
#include "foundation/dialogs/file_dialogs.h"
#include "foundation/dialogs/help_topic.h"
#include "foundation/dialogs/message_box.h"
#include "foundation/dialogs/spin_edit.h"
#include "foundation/settings/ini_document.h"
#include "foundation/text/ui/form_registry.h"
#include "foundation/text/ui/widget_texts.h"
#include "reports/print/printer_settings.h"
#include "reports/print/ui/form_parts.h"
#include "reports/print/ui/my_vpe.h"
#include "reports/print/ui/printer_setup.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

VRG_REGISTER_FORM("print", reports::print::TfrmDefprn)

namespace reports::print {
namespace {

using foundation::dialogs::TMySpinEdit;

// The edit counts in hundredths of a centimetre: 2.5 cm is 250. The limits are thus 1 cm and 10 cm
// and a step is 0.1 cm. The division by 100 in done has to match this scale.
TMySpinEdit* marginEdit(const char* name, double centimetres) {
    auto* edit = new TMySpinEdit;
    edit->setObjectName(QString::fromLatin1(name));
    edit->setFloating(2);
    edit->setMinValue(100);
    edit->setMaxValue(1000);
    edit->setIncrement(10);
    edit->setValue(marginUnits(centimetres));
    return edit;
}

// The margins are centimetres; the unit stands after the field (the same symbol in every language).
QHBoxLayout* withCentimetres(TMySpinEdit* edit) {
    auto* row = new QHBoxLayout;
    row->addWidget(edit);
    auto* unit = new QLabel(QStringLiteral("cm"));
    row->addWidget(unit);
    return row;
}

}  // namespace

TfrmDefprn::TfrmDefprn(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmDefprn"));
    setWindowTitle(QStringLiteral("Drucker einrichten"));
    const PrinterSettings s = readPrinterSettings();

    printers_ = new QListWidget;
    printers_->setObjectName(QStringLiteral("lbPrinters"));
    current_ = new QLabel;
    current_->setObjectName(QStringLiteral("lblPrinter"));
    current_->setProperty(foundation::text::ui::kTagProperty, foundation::text::ui::kKeepDesignedTexts);
    setDefault_ = namedButton("BitBtn1", QStringLiteral("Als Standarddrucker setzen"));
    setup_ = namedButton("btnEinrichten", QStringLiteral("&Einrichten"));
    ok_ = namedButton("OKBtn", QStringLiteral("&Ok"));
    ok_->setDefault(true);
    cancel_ = namedButton("CancelBtn", QStringLiteral("&Abbrechen"));
    help_ = namedButton("HelpBtn", QStringLiteral("&Hilfe"));

    auto* printerGroup = new QGroupBox(QStringLiteral("Standarddrucker:"));
    printerGroup->setObjectName(QStringLiteral("gbPrinter"));
    auto* printerLayout = new QVBoxLayout(printerGroup);
    printerLayout->addWidget(current_);
    pdfFile_ = new QLineEdit;
    pdfFile_->setObjectName(QStringLiteral("edPdfFile"));
    // Connected before the first showPdfFile, so that the stored path reaches the tool tip as
    // well.
    connect(pdfFile_, &QLineEdit::textChanged, pdfFile_, &QLineEdit::setToolTip);
    // Typing can leave a long path scrolled to its end; this brings the folder back into view once
    // the edit is finished.
    connect(pdfFile_, &QLineEdit::editingFinished, pdfFile_, [this] { pdfFile_->setCursorPosition(0); });
    showPdfFile(pdfPrintFile());
    pdfBrowse_ = namedButton("btnPdfFile", QStringLiteral("..."));
    auto* pdfRow = new QHBoxLayout;
    pdfRow->addWidget(namedLabel("lblPdfFile", QStringLiteral("&PDF-Datei:"), pdfFile_));
    pdfRow->addWidget(pdfFile_, 1);
    pdfRow->addWidget(pdfBrowse_);
    printerLayout->addLayout(pdfRow);

    top_ = marginEdit("seTop", s.top);
    bottom_ = marginEdit("seBottom", s.bottom);
    left_ = marginEdit("seLeft", s.left);
    right_ = marginEdit("seRight", s.right);
    useColors_ = namedCheckBox("cbUseColors", QStringLiteral("Farben benutzen"), s.useColors);
    // Set by hand, because UseColorClick is connected only further down.
    colors_ = s.useColors;
    auto* marginGroup = new QGroupBox(QStringLiteral("Seitenränder:"));
    marginGroup->setObjectName(QStringLiteral("gbMargins"));
    auto* marginLayout = new QFormLayout(marginGroup);
    marginLayout->addRow(namedLabel("lblTop", QStringLiteral("O&ben:"), top_), withCentimetres(top_));
    marginLayout->addRow(namedLabel("lblBottom", QStringLiteral("&Unten:"), bottom_), withCentimetres(bottom_));
    marginLayout->addRow(namedLabel("lblLeft", QStringLiteral("&Links:"), left_), withCentimetres(left_));
    marginLayout->addRow(namedLabel("lblRight", QStringLiteral("&Rechts:"), right_), withCentimetres(right_));
    marginLayout->addRow(useColors_);

    portrait_ = new QRadioButton(QStringLiteral("Hochformat"));
    portrait_->setObjectName(QStringLiteral("rbPortrait"));
    landscape_ = new QRadioButton(QStringLiteral("Querformat"));
    landscape_->setObjectName(QStringLiteral("rbLandscape"));
    auto* orientGroup = new QGroupBox(QStringLiteral("Papierausrichtung:"));
    orientGroup->setObjectName(QStringLiteral("rgOrientation"));
    auto* orientLayout = new QVBoxLayout(orientGroup);
    orientLayout->addWidget(portrait_);
    orientLayout->addWidget(landscape_);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {setDefault_, setup_, ok_, cancel_, help_}) {
        buttons->addWidget(b);
    }
    buttons->addStretch();
    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(printers_);
    left->addWidget(printerGroup);
    top->addLayout(left, 1);
    top->addLayout(buttons);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(marginGroup);
    bottom->addWidget(orientGroup);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(bottom);

    // The real names are compared, not the shown ones. If the program's printer is not among those
    // offered, no row is made current here.
    const QString printer = currentPrinterName();
    for (const QString& name : offeredPrinters()) {
        auto* item = new QListWidgetItem(shownPrinterName(name), printers_);
        item->setData(Qt::UserRole, name);
        if (name == printer) {
            printers_->setCurrentItem(item);
        }
    }
    SetzeDrucker();

    orientation_ = s.orientation;
    // Any text that isLandscape turns down counts as portrait.
    if (!isLandscape(orientation_)) {
        orientation_ = QStringLiteral("Portrait");
        portrait_->setChecked(true);
    } else {
        landscape_->setChecked(true);
    }
    // Replaces the text read from the settings by the exact word for the checked button. The
    // toggled signal is not connected yet, so the call has to be made here.
    orientClick();

    connect(setDefault_, &QPushButton::clicked, this, &TfrmDefprn::BitBtn1Click);
    // The slot takes no item: the click has already made the row current, and BitBtn1Click reads
    // the current row.
    connect(printers_, &QListWidget::itemDoubleClicked, this, &TfrmDefprn::BitBtn1Click);
    connect(setup_, &QPushButton::clicked, this, &TfrmDefprn::EinrichtenClick);
    connect(pdfBrowse_, &QPushButton::clicked, this, &TfrmDefprn::choosePdfFile);
    // One connection serves both buttons: they exclude each other within their group box, so
    // choosing landscape unchecks portrait, which emits toggled too.
    connect(portrait_, &QRadioButton::toggled, this, &TfrmDefprn::orientClick);
    connect(useColors_, &QCheckBox::toggled, this, &TfrmDefprn::UseColorClick);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(help_, &QPushButton::clicked, this, [] { foundation::dialogs::ShowHelpTopic(0); });
    foundation::dialogs::attachFormTranslator(this, QStringLiteral("TfrmDefprn"));
    // The callback captures this, so the object is a member and is destroyed with the dialog. It
    // comes last because showPrinterNames needs the list, the label and the PDF controls.
    languageUser_ = std::make_unique<foundation::text::CatalogueUser>(
        QStringLiteral("TfrmDefprn"), [this](foundation::text::TLanguageSwitcher&) { showPrinterNames(); });
}

// Only the texts change; rows, order and selection stay. Each name is derived from the untouched
// role again, so the language can be switched any number of times.
void TfrmDefprn::showPrinterNames() {
    for (int row = 0; row < printers_->count(); ++row) {
        QListWidgetItem* item = printers_->item(row);
        item->setText(shownPrinterName(item->data(Qt::UserRole).toString()));
    }
    SetzeDrucker();
}

// Asks for the program's printer anew instead of taking the selected row, so that a selection not
// yet confirmed is not shown as the printer in use.
void TfrmDefprn::SetzeDrucker() {
    const QString printer = currentPrinterName();
    current_->setText(shownPrinterName(printer));
    pdfFile_->setEnabled(isPdfFilePrinter(printer));
    pdfBrowse_->setEnabled(isPdfFilePrinter(printer));
}

// Only fills the field: the path is stored by done, just like a typed one. Cancelling the file
// dialog leaves the field as it was.
void TfrmDefprn::choosePdfFile() {
    static const foundation::dialogs::FileKind pdfFiles{{QStringLiteral("PDF-Dateien (*.pdf *.PDF)")},
                                                        QStringLiteral("pdf")};
    const auto dialog = foundation::dialogs::makeFileDialog(this, foundation::dialogs::FileDialogMode::Save,
                                                            pdfFile_->text(), pdfFiles);
    // A printout never overwrites a file: it takes the next free name beside it.
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
        showPdfFile(dialog->selectedFiles().constFirst());
}

void TfrmDefprn::showPdfFile(const QString& path) {
    pdfFile_->setText(path);
    // A path longer than the field is read from its start (the folder); the tool tip holds all of it.
    pdfFile_->setCursorPosition(0);
}

// Without a current row the printer stays and only the display is renewed. The change is
// immediate, and "&Abbrechen" does not take it back.
void TfrmDefprn::BitBtn1Click() {
    if (const QListWidgetItem* item = printers_->currentItem()) {
        ChangeDefaultPrinter(item->data(Qt::UserRole).toString());
    }
    SetzeDrucker();
}

void TfrmDefprn::EinrichtenClick() {
    // Has to come first: otherwise currentPrinterName would still give the former printer, and the
    // set-up file would be matched against that one. The change also stands when no print job can
    // be had below.
    BitBtn1Click();
    adoptSetupFilePrinter(currentPrinterName());
    PrintJob job(this);
    if (!job) {
        return;  // a printout runs: its document is left alone
    }
    // Nothing is drawn into this document; it is opened for the set-up call and closed right after
    // it.
    job->BeginDoc();
    job->VPEngine.SetupPrinter(printerSetupFile(), 2, this);
    job->EndDoc();
}

// Reads portrait_ alone, so with neither button checked the result would be "Landscape"; one has
// to be checked before the first call.
void TfrmDefprn::orientClick() {
    orientation_ = portrait_->isChecked() ? QStringLiteral("Portrait") : QStringLiteral("Landscape");
}

void TfrmDefprn::UseColorClick() {
    colors_ = useColors_->isChecked();
}

// Accepting, rejecting and closing the window all end here, so this one override is enough to
// store on every close. The margins go back to centimetres: 250 / 100.0 gives 2.5.
void TfrmDefprn::done(int result) {
    PrinterSettings s;
    s.top = top_->Value() / 100.0;
    s.bottom = bottom_->Value() / 100.0;
    s.left = left_->Value() / 100.0;
    s.right = right_->Value() / 100.0;
    s.orientation = orientation_;
    s.useColors = colors_;
    // A failed write is reported and the dialog still closes. If writePrinterSettings throws, the
    // PDF path is not stored either.
    try {
        writePrinterSettings(s);
        // An emptied field keeps the former PDF file, and an unchanged path is not written again.
        if (const QString file = pdfFile_->text().trimmed(); !file.isEmpty() && file != pdfPrintFile())
            setPdfPrintFile(file);
    } catch (const foundation::settings::IniWriteError& e) {
        foundation::dialogs::ShowExceptionBox(e);
    }
    QDialog::done(result);
}

}  // namespace reports::print
