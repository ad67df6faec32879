#pragma once
// "Definition der Exporte": which text export runs (standard or extended), the period of its files,
// how its lines are put together, when it runs and where its files go. "Konfigurieren..." edits the
// named definitions of the free configuration; leaving that with no definitions chooses "Alle
// Kanäle in eine Datei". "Ok" stores the settings, "Abbruch" leaves them.

#include <QDialog>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace reports::exports::ui {

class TfrmExtExport : public QDialog {
    Q_OBJECT

public:
    // Opens the definition dialog modally and answers how many definitions exist afterwards; by
    // default "Exportkonfiguration" over the program's collection.
    using ConfigureDefinitions = std::function<int(QWidget* parent)>;

    explicit TfrmExtExport(QWidget* parent = nullptr, ConfigureDefinitions configure = {});

    void fbbtnAsciiClick();
    // "Ok": stores the settings and closes.
    void Button1Click();

private:
    void LoadSettings();
    void SaveSettings();
    void EnOrDisableAll();
    void chooseFolder();

    ConfigureDefinitions configure_;
    QCheckBox* autoReadout_ = nullptr;
    QCheckBox* online_ = nullptr;
    QRadioButton* standard_ = nullptr;
    QRadioButton* extended_ = nullptr;
    QGroupBox* formatGroup_ = nullptr;
    QRadioButton* formats_[4] = {};
    QLineEdit* folder_ = nullptr;
    QGroupBox* compositionGroup_ = nullptr;
    QRadioButton* allLines_ = nullptr;
    QRadioButton* perNetwork_ = nullptr;
    QRadioButton* definitions_ = nullptr;
    QPushButton* configureButton_ = nullptr;
    QCheckBox* resetFlags_ = nullptr;
};

}  // namespace reports::exports::ui
