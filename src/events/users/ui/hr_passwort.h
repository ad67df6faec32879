#pragma once
// TfrmHRPasswort, the logon window ("Passworteingabe"): choose a user and type the password to log
// on (choosing validates at once; a wrong password logs off, an empty one is no try: "&Ok" asks for
// it and the logged-on user stays). A logged-on user changes his password here, an administrator
// also adds and deletes users. Modeless, at most one at a time (passwortEingabe).

#include <QDialog>
#include <QPointer>

#include <cstdint>
#include <functional>

class QComboBox;
class QPushButton;

namespace foundation::dialogs {
class TValidateEdit;
}

namespace events::users {

class tUserVerwaltung;

class TfrmHRPasswort : public QDialog {
    Q_OBJECT
public:
    // The program's accounts when none are given; without accounts the window offers nothing.
    explicit TfrmHRPasswort(tUserVerwaltung* accounts = nullptr, QWidget* parent = nullptr);
    ~TfrmHRPasswort() override;

    // Called with the window when it is destroyed (the diagram manager forgets it then).
    void setEndMethod(std::function<void(TfrmHRPasswort*)> method) { endMethod_ = std::move(method); }

    void OKBtnClick();
    void CancelBtnClick();
    void AddBtnClick();
    void DeleteBtnClick();
    void changebtnClick();
    void ComboBox1Change();
    void ValidateEdit1Change();
    void ValidateEdit1Validate();
    void uvChanged();
    void uvOpenChanged();

    bool validated() const { return validated_; }
    // The last try logged nobody on although somebody meant to log on (unknown user, wrong
    // password, or no password while nobody was logged on): "Ok" says so and keeps the window.
    bool logonRefused() const { return refusal_ != 0; }
    QComboBox* userList() const { return users_; }
    foundation::dialogs::TValidateEdit* passwordEdit() const { return password_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* changeButton() const { return change_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fill();
    bool systemOpen() const;
    // "Passwort ändern" while the system is open, adding and deleting for an administrator; answers
    // whether the system is open.
    bool enableByOpenState();

    tUserVerwaltung* accounts_;
    std::int32_t notifyKey_;
    bool validated_ = false;
    // The result code of the last refused try, 0 when it was no refusal.
    std::uint8_t refusal_ = 0;
    bool validating_ = false;
    bool fileReported_ = false;
    std::function<void(TfrmHRPasswort*)> endMethod_;
    QComboBox* users_;
    foundation::dialogs::TValidateEdit* password_;
    QPushButton* add_;
    QPushButton* delete_;
    QPushButton* change_;
};

// Shows the logon window without waiting; an open one comes to the front. end is told when the
// window goes (nothing when it was open already). Without user accounts nothing happens.
TfrmHRPasswort* passwortEingabe(std::function<void(TfrmHRPasswort*)> end = {});
// The open logon window, or null.
TfrmHRPasswort* openLogonWindow();

}  // namespace events::users
