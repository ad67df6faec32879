/*
 * Shows the installed languages as radio items and makes the picked one current on OK. The
 * constructor builds the group and buttons first and then asks for the languages, because the
 * callback adds its items to the group's layout. A click on an item changes only chosen_; the
 * language itself is switched in OkClick, so Cancel leaves it alone.
 */
#include "foundation/dialogs/language_choice.h"

#include "foundation/dialogs/dialog_texts.h"
#include "foundation/dialogs/flat_bit_btn.h"
#include "foundation/text/lang.h"
#include "foundation/text/ui/widget_texts.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace foundation::dialogs {

TfrmSprache::TfrmSprache(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSprache"));
    setWindowTitle(QStringLiteral("Sprache wählen"));
    setProperty("HelpContext", kHelpContext);
    auto* layout = new QVBoxLayout(this);
    group_ = new QGroupBox(QStringLiteral("Sprache:"), this);
    group_->setObjectName(QStringLiteral("RadioGroup1"));
    groupLayout_ = new QVBoxLayout(group_);
    layout->addWidget(group_);
    auto* buttons = new QHBoxLayout;
    auto* ok = new TFlatBitBtn(this);
    ok->setObjectName(QStringLiteral("OkBtn"));
    ok->setText(QStringLiteral("&OK"));
    ok->SetDefault(true);
    ok->OnClick = [this](TFlatBitBtn&) { OkClick(); };
    auto* cancel = new TFlatBitBtn(this);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    cancel->setText(QStringLiteral("&Abbrechen"));
    cancel->SetCancel(true);
    cancel->OnClick = [this](TFlatBitBtn&) { reject(); };
    auto* help = new TFlatBitBtn(this);
    help->setObjectName(QStringLiteral("HelpBtn"));
    // Needs no OnClick: a button of this kind opens the help topic, found through the help context
    // of the nearest control that has one.
    help->SetKind(TBitBtnWithColorKind::bkHelp);
    for (QPushButton* b : {static_cast<QPushButton*>(ok), static_cast<QPushButton*>(cancel),
                           static_cast<QPushButton*>(help)}) {
        b->setMinimumSize(90, 28);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    attachFormTranslator(this, QStringLiteral("TfrmSprache"));
    text::LangClass().getInstalledLanguages(
        [this](text::TLanguageSwitcher&, const text::TLR& languages) { SetInstalledLanguages(languages); });
}

void TfrmSprache::SetInstalledLanguages(const text::TLR& languages) {
    languages_ = languages;
    const auto switcher = text::LangClass().Switcher();
    // Set before the items are made, since it decides which one is checked. Without a switcher
    // German is preselected.
    chosen_ = switcher ? switcher->CurrentLanguage() : text::lGerman;
    for (const text::InstalledLanguage& l : languages) {
        // The display names come from the database itself: the items have no name to translate.
        auto* item = new QRadioButton(l.name, group_);
        // Each language by its own name, whatever the language shown.
        item->setProperty(text::ui::kTagProperty, text::ui::kKeepDesignedTexts);
        // setChecked does not emit clicked, so preselecting leaves chosen_ alone. If the current
        // language is not in the list no item is checked, and OK keeps that language.
        item->setChecked(l.language == chosen_);
        const text::ALanguage language = l.language;
        // The handler outlives the loop and the list it runs over, so it holds the language by
        // value. The items exclude one another because they share the group as parent.
        connect(item, &QRadioButton::clicked, this, [this, language] { chosen_ = language; });
        groupLayout_->addWidget(item);
    }
}

QList<QRadioButton*> TfrmSprache::items() const {
    return group_->findChildren<QRadioButton*>();
}

// Without a switcher the choice is dropped and the dialog still closes as accepted.
void TfrmSprache::OkClick() {
    if (const auto switcher = text::LangClass().Switcher()) {
        switcher->SetCurrentLanguage(chosen_);
    }
    accept();
}

}  // namespace foundation::dialogs
