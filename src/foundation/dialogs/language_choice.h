#pragma once
// The language choice: one radio item per installed language; OK stores the choice in the settings
// file and every open form is translated into it at once.

#include "foundation/text/language_switcher.h"

#include <QDialog>

class QGroupBox;
class QVBoxLayout;
class QRadioButton;

namespace foundation::dialogs {

class TFlatBitBtn;

class TfrmSprache : public QDialog {
    Q_OBJECT
public:
    static constexpr std::int32_t kHelpContext = 2110;

    explicit TfrmSprache(QWidget* parent = nullptr);

    text::ALanguage ChosenLanguage() const { return chosen_; }
    const text::TLR& Languages() const { return languages_; }
    QList<QRadioButton*> items() const;
    // Makes the chosen language the catalogue's (written and applied when it differs), then closes.
    void OkClick();

private:
    void SetInstalledLanguages(const text::TLR& languages);

    QGroupBox* group_;
    QVBoxLayout* groupLayout_;
    text::TLR languages_;
    text::ALanguage chosen_ = text::lGerman;
};

}  // namespace foundation::dialogs
