#pragma once
// `TfrmSeriell`: the settings of the standard connection to a logger network (serial port and line,
// modem, or a TCP serial-port server), and `TfrmTimeout`, the read-out time-out. Both are modal and
// only write settings; connections are made from them by the connection layer. The dialogs that
// `TfrmSeriell` opens (modem choice, radio modem, time-out) store their settings themselves, into the
// draft of `TfrmSeriell`, which reaches the file at its OK only.

#include "devconfig/connection_settings.h"
#include "foundation/settings/settings_draft.h"

#include <QDialog>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;
class QTabWidget;

namespace devconfig::ui {

class TfrmSeriell : public QDialog {
    Q_OBJECT
public:
    // portExists: whether "Com<N>" exists here (comPortExists unless a test gives its own).
    explicit TfrmSeriell(QWidget* parent = nullptr, std::function<bool(int)> portExists = comPortExists);

    QComboBox* portList() const { return ports_; }
    QComboBox* baudList() const { return bauds_; }
    QCheckBox* modemBox() const { return modem_; }
    QCheckBox* tcpBox() const { return tcp_; }
    QLineEdit* hostEdit() const { return host_; }
    QLineEdit* portEdit() const { return tcpPort_; }
    QTabWidget* pages() const { return pages_; }

    // OK: writes the settings and closes with OK.
    void OKBtnClick();
    void DisEnabledComPage();
    // "&Abbrechen" (also Esc and the window's close).
    void reject() override;

private:
    QButtonGroup* radioGroup(const char* name, const char* caption, const QStringList& items,
                             const QString& stored, QWidget* page);

    foundation::settings::SettingsDraft draft_;
    QTabWidget* pages_ = nullptr;
    QComboBox* ports_ = nullptr;
    QComboBox* bauds_ = nullptr;
    QButtonGroup* dataBits_ = nullptr;
    QButtonGroup* stopBits_ = nullptr;
    QButtonGroup* parity_ = nullptr;
    QCheckBox* modem_ = nullptr;
    QCheckBox* tcp_ = nullptr;
    QLineEdit* host_ = nullptr;
    QLineEdit* tcpPort_ = nullptr;
};

class TfrmTimeout : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTimeout(QWidget* parent = nullptr);
    QSpinBox* secondsEdit() const { return seconds_; }
    // "&Ok": writes the time-out and sets the program-wide value.
    void Button1Click();

private:
    QSpinBox* seconds_ = nullptr;
};

// The connection settings, modal over the active window (the menu entry and the editors' buttons).
void showSerialSettings();

}  // namespace devconfig::ui
