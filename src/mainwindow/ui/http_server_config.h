#pragma once
// TfrmHttpServerConfig: the web server's configuration dialog. The port takes digits only (an empty
// port becomes "80" when the edit is left); ticking "Webserver aktivieren" stores the port and
// ACTIVE and starts the server at once, unticking stops it ("Schliessen" stores ACTIVE as shown).
// TQJMaskEdit: the refresh time's masked edit, which beeps instead of complaining when it is left
// with a text that does not fill its mask.

#include <QDialog>
#include <QLineEdit>

#include <functional>

class QCheckBox;
class QPushButton;

namespace mainwindow::ui {

class TQJMaskEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TQJMaskEdit(QWidget* parent = nullptr);

signals:
    // The edit was left with a text that does not fill the mask (the beep sounded).
    void validationFailed();

protected:
    void focusOutEvent(QFocusEvent* event) override;
};

class TfrmHttpServerConfig : public QDialog {
    Q_OBJECT
public:
    // activate: the server's activation (acActivateExecute); running: whether the server runs.
    TfrmHttpServerConfig(std::function<void(bool)> activate, std::function<bool()> running,
                         QWidget* parent = nullptr);

    QLineEdit* edPort;
    QCheckBox* cbLog;
    QCheckBox* cbActivate;
    QLineEdit* edPageTitle;
    QCheckBox* cbRefreshScript;
    TQJMaskEdit* edRefreshTime;
    QCheckBox* cbUseThumbs;
    QCheckBox* cbDrawThumbsAllways;
    QPushButton* btnClose;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reflectServerState();
    void activateClicked();
    void portEdited();
    void updateEnabling();
    void close_();

    std::function<void(bool)> activate_;
    std::function<bool()> running_;
    bool reflecting_ = false;
};

}  // namespace mainwindow::ui
