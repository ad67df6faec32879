#pragma once
// TfrmNeuerUser ("Neuer Benutzer"): creates an account, or changes the password of one
// (ChangePassWord). Modal; while it is open the system does not close. It stays open with a message
// until the accounts accept what was entered.

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QCheckBox;
class QPushButton;

namespace events::users {

class tUserVerwaltung;

class TfrmNeuerUser : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNeuerUser(tUserVerwaltung* accounts = nullptr, QWidget* parent = nullptr);
    ~TfrmNeuerUser() override;

    // Password-change mode for that account.
    void ChangePassWord(const QString& name);
    void OKBtnClick();
    void CancelBtnClick();

    bool createMode() const { return createMode_; }
    QLineEdit* nameEdit() const { return name_; }
    QLineEdit* passwordEdit() const { return password_; }
    QLineEdit* confirmationEdit() const { return confirmation_; }
    QListWidget* roleList() const { return roles_; }
    // "Neuer Name:" when creating, "Name:" when changing a password.
    QLabel* nameLabel() const { return createMode_ ? nameLabel_ : changeLabel_; }

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    tUserVerwaltung* accounts_;
    bool createMode_ = true;
    bool mayClose_ = false;
    QLabel* nameLabel_;
    QLabel* changeLabel_;
    QLineEdit* name_;
    QLineEdit* password_;
    QLineEdit* confirmation_;
    QListWidget* roles_;
    QCheckBox* mainUserBox_;
};

}  // namespace events::users
