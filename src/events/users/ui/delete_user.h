#pragma once
// TfrmDeleteUser ("Benutzer löschen"): deletes accounts without asking. A refused deletion (the
// logged-on user, the only administrator) leaves the name in the list. Modal; while it is open the
// system does not close.

#include <QDialog>

#include <cstdint>

class QListWidget;

namespace events::users {

class tUserVerwaltung;

class TfrmDeleteUser : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDeleteUser(tUserVerwaltung* accounts = nullptr, QWidget* parent = nullptr);
    ~TfrmDeleteUser() override;

    void DeleteBtnClick();
    void OKBtnClick();
    void uvChanged();

    QListWidget* userList() const { return users_; }

private:
    void fill();

    tUserVerwaltung* accounts_;
    std::int32_t notifyKey_;
    QListWidget* users_;
};

}  // namespace events::users
