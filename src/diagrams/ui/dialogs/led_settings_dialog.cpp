/*
 * Edits the digits, title and colours of a numeric display on a preview. LED1 is the working copy:
 * setApplyLED fills it from the display, the controls write their changes straight into it, and OK
 * reads the values back from it rather than from the controls. Until then the display keeps its
 * values, so Cancel has nothing to undo. One colour box serves two colours, and the radio buttons
 * decide which of them it shows and sets.
 */
#include "diagrams/ui/dialogs/led_settings_dialog.h"

#include "diagrams/ui/diagram_settings.h"
#include "diagrams/ui/dialogs/colour_combo.h"
#include "diagrams/ui/dialogs/dialog_parts.h"
#include "diagrams/ui/items/led_display.h"
#include "foundation/controls/speed_buttons.h"
#include "foundation/dialogs/dialog_texts.h"
#include "foundation/text/ui/form_registry.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

VRG_REGISTER_FORM("diagrams", diagrams::ui::TfrmLEDSettings)

namespace diagrams::ui {

namespace {

namespace fc = foundation::controls;
namespace fd = foundation::dialogs;

// Header alignments as the header stores them.
constexpr std::uint8_t kAlignLeft = 0;
// The numbers do not follow the order of the buttons: left, centre and right stand for 0, 2 and 1.
constexpr std::uint8_t kAlignRight = 1;
constexpr std::uint8_t kAlignCentre = 2;
// Blue sits in the high byte, as in a COLORREF, so 0x800000 is a dark blue.
constexpr std::uint32_t kNavy = 0x800000;
constexpr std::uint32_t kLime = 0x00FF00;

fc::TWin95SpeedButton* alignButton(const char* name, const char* text, const char* hint, QWidget* parent) {
    auto* button = new fc::TWin95SpeedButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(QString::fromUtf8(text));
    button->setToolTip(QString::fromUtf8(hint));
    button->setCheckable(true);
    button->setFixedSize(25, 25);
    return button;
}

}  // namespace

TfrmLEDSettings::TfrmLEDSettings(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmLEDSettings"));
    setWindowTitle(QStringLiteral("LED-Parameter"));
    setProperty("HelpContext", kHelpContext);
    setModal(true);

    Diatitel = new QLineEdit(QStringLiteral("Diatitel"), this);
    Diatitel->setObjectName(QStringLiteral("Diatitel"));
    Win95SpeedButton1 = alignButton("Win95SpeedButton1", "L", "Diagrammtitel linksbündig", this);
    Win95SpeedButton2 = alignButton("Win95SpeedButton2", "Z", "Diagrammtitel zentriert", this);
    Win95SpeedButton3 = alignButton("Win95SpeedButton3", "R", "Diagrammtitel rechtsbündig", this);
    // The group is exclusive, so checking one button releases the others; setApplyLED relies on
    // this and checks just one.
    auto* alignments = new QButtonGroup(this);
    for (fc::TWin95SpeedButton* b : {Win95SpeedButton1, Win95SpeedButton2, Win95SpeedButton3})
        alignments->addButton(b);
    Win95SpeedButton2->setChecked(true);

    auto* Farbwahl = new QGroupBox(QStringLiteral(" Farb-Auswahl"), this);
    Farbwahl->setObjectName(QStringLiteral("Farbwahl"));
    titleColour_ = new QRadioButton(QStringLiteral("Titel-Farbe"), Farbwahl);
    titleColour_->setObjectName(QStringLiteral("FarbwahlTitel"));
    background_ = new QRadioButton(QStringLiteral("Titel-Hintergrund"), Farbwahl);
    background_->setObjectName(QStringLiteral("FarbwahlHintergrund"));
    titleColour_->setChecked(true);
    cbSelectC = new TColourCombo(Farbwahl);
    cbSelectC->setObjectName(QStringLiteral("cbSelectC"));
    auto* colourLayout = new QVBoxLayout(Farbwahl);
    colourLayout->addWidget(titleColour_);
    colourLayout->addWidget(background_);
    colourLayout->addWidget(cbSelectC);

    previewFrame_ = new QWidget(this);
    LED1 = new TLED(previewFrame_);
    LED1->setObjectName(QStringLiteral("LED1"));
    LED1->setAsLarge(true);
    LED1->Sizeable = false;
    LED1->Moveable = false;
    LED1->SetHbText(QStringLiteral("Digitalanzeige"));
    LED1->SetHeaderAlignment(kAlignCentre);
    LED1->SetHeaderColor(0xFFFFFF);
    LED1->SetHeaderBackGround(kNavy);
    LED1->SetHeaderBackEnd(kNavy);
    LED1->SetOnColor(kLime);
    LED1->SetLedBackColor(0);
    // Leaves 2 pixels free on the left and above. fitPreview adds 4 to the size, which gives the
    // same margin on the right and below: a display of 180 x 75 gets a frame of 184 x 79.
    LED1->SetBounds(2, 2, 180, 75);
    fitPreview();

    VK = new QSpinBox(this);
    VK->setObjectName(QStringLiteral("VK"));
    VK->setRange(1, 8);
    NK = new QSpinBox(this);
    NK->setObjectName(QStringLiteral("NK"));
    NK->setRange(0, 2);
    SetStandard = new QCheckBox(QStringLiteral("Standard"), this);
    SetStandard->setObjectName(QStringLiteral("SetStandard"));
    SetStandard->setChecked(false);

    auto* grid = new QGridLayout;
    grid->addWidget(namedLabel("Label1", "Diagrammtitel:", this), 0, 0);
    grid->addWidget(Diatitel, 0, 1, 1, 3);
    grid->addWidget(namedLabel("Label2", "Ausrichtung:", this), 1, 0);
    auto* alignRow = new QHBoxLayout;
    for (fc::TWin95SpeedButton* b : {Win95SpeedButton1, Win95SpeedButton2, Win95SpeedButton3})
        alignRow->addWidget(b);
    alignRow->addStretch();
    grid->addLayout(alignRow, 1, 1, 1, 3);
    grid->addWidget(Farbwahl, 2, 0, 2, 2);
    grid->addWidget(namedLabel("Label3", "Beispiel:", this), 2, 2);
    grid->addWidget(previewFrame_, 3, 2, 1, 2);
    grid->addWidget(namedLabel("Label4", "Vorkommastellen:", this), 4, 0);
    grid->addWidget(VK, 4, 1);
    grid->addWidget(namedLabel("Label5", "Nachkommastellen:", this), 5, 0);
    grid->addWidget(NK, 5, 1);
    grid->addWidget(SetStandard, 4, 2);
    QHBoxLayout* buttons =
        okCancelHelpRow(*this, {"BitBtn4", "&OK", "BitBtn3", "HelpBtn"}, [this] { BitBtn4Click(); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // Connected after the boxes are set up: setRange(1, 8) lifts VK from 0 to 1, and that change
    // would otherwise reach the preview.
    connect(VK, &QSpinBox::valueChanged, this, &TfrmLEDSettings::VKChange);
    connect(NK, &QSpinBox::valueChanged, this, &TfrmLEDSettings::NKChange);
    connect(Diatitel, &QLineEdit::textChanged, this, [this](const QString& text) { LED1->SetHbText(text); });
    connect(Win95SpeedButton1, &QAbstractButton::clicked, this, [this] { setPreviewAlignment(kAlignLeft); });
    connect(Win95SpeedButton2, &QAbstractButton::clicked, this,
            [this] { setPreviewAlignment(kAlignCentre); });
    connect(Win95SpeedButton3, &QAbstractButton::clicked, this, [this] { setPreviewAlignment(kAlignRight); });
    connect(titleColour_, &QAbstractButton::clicked, this, &TfrmLEDSettings::FarbwahlClick);
    connect(background_, &QAbstractButton::clicked, this, &TfrmLEDSettings::FarbwahlClick);
    // colourChosen comes only from a choice by the user, so loading the box with setColour does
    // not write into the preview.
    connect(cbSelectC, &TColourCombo::colourChosen, this, &TfrmLEDSettings::cbSelectCChange);
    fd::attachFormTranslator(this, QStringLiteral("TfrmLEDSettings"));
}

fc::TWin95SpeedButton* TfrmLEDSettings::alignmentButton(std::uint8_t alignment) const {
    switch (alignment) {
        case kAlignLeft:
            return Win95SpeedButton1;
        case kAlignRight:
            return Win95SpeedButton3;
        // Serves the centre and also any value outside 0 to 2, so that there is a button to check:
        // 7 gives the middle one.
        default:
            return Win95SpeedButton2;
    }
}

// Keeps a pointer to the display, which must therefore live until OK has run or the dialog is no
// longer used.
void TfrmLEDSettings::setApplyLED(TLED& display) {
    display_ = &display;
    LED1->SetVk(display.GetVk());
    LED1->SetNk(display.GetNk());
    // Read from LED1, so the boxes show what the preview took. A changed value calls VKChange or
    // NKChange at once, which sets the same number in LED1 again as long as it lies within the
    // range of the box.
    VK->setValue(LED1->GetVk());
    NK->setValue(LED1->GetNk());
    LED1->SetHbText(display.GetHbText());
    LED1->SetHeaderColor(display.HeaderColor());
    LED1->SetHeaderBackGround(display.HeaderBackGround());
    // The end colour follows the background colour and not the display's own end colour, since the
    // dialog edits just one. A display with background 0x800000 and end 0x000000 gets 0x800000 for
    // both on OK.
    LED1->SetHeaderBackEnd(display.HeaderBackGround());
    Diatitel->setText(LED1->GetHbText());
    LED1->SetHeaderAlignment(display.HeaderAlignment());
    cbSelectC->setColour(display.HeaderColor());
    alignmentButton(display.HeaderAlignment())->setChecked(true);
    fitPreview();
}

void TfrmLEDSettings::fitPreview() {
    // The display takes the width its digits need.
    previewFrame_->setFixedSize(LED1->size() + QSize(4, 4));
    LED1->update();
}

// The digits must be set first, because fitPreview measures the size that the preview has
// afterwards.
void TfrmLEDSettings::VKChange(int value) {
    LED1->SetVk(value);
    fitPreview();
}

void TfrmLEDSettings::NKChange(int value) {
    LED1->SetNk(value);
    fitPreview();
}

void TfrmLEDSettings::setPreviewAlignment(std::uint8_t alignment) {
    LED1->SetHeaderAlignment(alignment);
    LED1->update();
}

// Loads the box with the colour that the newly chosen option edits, taken from LED1 so that
// earlier changes in this dialog show.
void TfrmLEDSettings::FarbwahlClick() {
    cbSelectC->setColour(background_->isChecked() ? LED1->HeaderBackGround() : LED1->HeaderColor());
}

void TfrmLEDSettings::cbSelectCChange(std::uint32_t colour) {
    if (background_->isChecked()) {
        LED1->SetHeaderBackGround(colour);
        LED1->SetHeaderBackEnd(colour);
    } else {
        LED1->SetHeaderColor(colour);
    }
    LED1->update();
}

// Before a call of setApplyLED there is no display to write to; OK then closes the dialog and at
// most stores the standard.
void TfrmLEDSettings::BitBtn4Click() {
    if (display_) {
        display_->SetHbText(LED1->GetHbText());
        display_->SetVk(LED1->GetVk());
        display_->SetNk(LED1->GetNk());
        display_->SetHeaderColor(LED1->HeaderColor());
        display_->SetHeaderBackGround(LED1->HeaderBackGround());
        display_->SetHeaderBackEnd(LED1->HeaderBackGround());
        display_->SetHeaderAlignment(LED1->HeaderAlignment());
        display_->update();
    }
    if (SetStandard->isChecked()) {
        // The background colour is passed twice, as start and as end, in line with what the
        // display got above.
        writeDisplayStandard({LED1->GetVk(), LED1->GetNk()},
                             {LED1->HeaderColor(), LED1->HeaderBackGround(), LED1->HeaderBackGround(),
                              LED1->HeaderAlignment()});
    }
    accept();
}

}  // namespace diagrams::ui
