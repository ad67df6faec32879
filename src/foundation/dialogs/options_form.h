#pragma once
// The options dialog ("Optionen"): the program-wide settings on seven pages. OK writes every key and
// has the program re-read its held settings; "Abbrechen" leaves the settings as the dialog found
// them, also those the automatic printout's dialog stored on its own OK. The main window and the
// diagram tool bar open it modally (ShowOptionsDialog).

#include "foundation/app/options_rules.h"
#include "foundation/settings/settings_draft.h"

#include <QDialog>

class QCheckBox;
class QDoubleSpinBox;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace foundation::dialogs {

class TfrmOptionen : public QDialog {
    Q_OBJECT
public:
    // Reads the settings into the controls and sets the enabling for the accounts as they are now
    // (or as given). The page "&XML" is shown only where the installation has the XML export
    // (xmlExportOffered): elsewhere its switch would export nothing.
    explicit TfrmOptionen(QWidget* parent = nullptr, bool xmlExportOffered = false);
    TfrmOptionen(const app::OptionsAccess& access, QWidget* parent = nullptr, bool xmlExportOffered = false);

    QTabWidget* pages() const { return PageControl1; }
    // The help topic of the page shown (the Help button opens it).
    std::int32_t currentHelpContext() const;
    // The values the controls hold now.
    settings::OptionValues values() const;

    // OK: checks the name lengths; when they are accepted writes everything and closes with Accepted.
    void OkClick();
    // "Abbrechen" (also Esc and the window's close).
    void reject() override;

private:
    void build();
    void buildEventsPage();
    void buildSystemPage();
    void buildPasswordPage();
    void buildPanelPage();
    void buildGraphicsPage();
    void buildChannelPage();
    void buildXmlPage();
    void fill(const settings::OptionValues& v);
    void updateEnabling();
    void nameLengthChanged(QSpinBox* changed, QSpinBox* other, int& last);

    app::OptionsAccess access_;
    // What the automatic printout's dialog stores on its OK waits here for this OK.
    settings::SettingsDraft draft_;
    bool filled_ = false;
    int lastDeviceLength_ = 0;
    int lastChannelLength_ = 0;

    QTabWidget* PageControl1;
    // Page 0
    QCheckBox* cbUseEV;
    QSpinBox* seOverflow;
    QCheckBox* cbBroken;
    QCheckBox* cbSound;
    QCheckBox* cbUseRelais;
    QCheckBox* cbAdrAlarm;
    QCheckBox* cbIndRelais;
    QWidget* RelaisPanel;
    QCheckBox* cbEMail;
    QPushButton* btnEMailConfig;
    QCheckBox* cbQuitAutoPrint;
    QPushButton* btnAutoPrintConfig;
    QCheckBox* cbSPEvents;
    QPushButton* btnMultiSms;
    // Page 1
    QCheckBox* cbBackup;
    QCheckBox* cbAbgleich;
    QCheckBox* cbBakFile;
    QSpinBox* seTimeSync;
    QSpinBox* seCycleDelay;
    QCheckBox* cbDoCheck;
    QCheckBox* cbCreateRunErrors;
    QCheckBox* cbZipRunErrors;
    QCheckBox* cbForceRecalculate;
    // Page 2
    QCheckBox* cbUsePasswords;
    QSpinBox* seSystemLock;
    QCheckBox* cbPwSaveStart;
    // Page 3
    QRadioButton* rbYt;
    QRadioButton* rbPanel;
    QSpinBox* seRestart;
    // Page 4
    QCheckBox* cbScreen;
    QDoubleSpinBox* seScreenDelta;
    QCheckBox* cbPrinter;
    QDoubleSpinBox* sePrinterDelta;
    // Page 5
    QSpinBox* seDeviceLength;
    QSpinBox* seChannelLength;
    // Page 6
    QCheckBox* cbXml;
    QSpinBox* seXmlProgId;
};

// Opens the dialog modally; true when it was closed with OK.
bool ShowOptionsDialog(QWidget* parent, bool xmlExportOffered);

}  // namespace foundation::dialogs
