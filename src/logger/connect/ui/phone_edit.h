#pragma once
// "Eintrag bearbeiten": the dialog that edits one entry of the phone book.

#include <QDialog>

#include "logger/connect/phone_book.h"

class QLineEdit;

namespace logger::connect {

class TfrmPhoneEdit : public QDialog {
    Q_OBJECT
public:
    // Edits entry in place (on OK) against book, which must outlive the dialog.
    TfrmPhoneEdit(QWidget* parent, const TPhoneBook* book, PhoneEntry* entry);
    explicit TfrmPhoneEdit(QWidget* parent = nullptr) : TfrmPhoneEdit(parent, nullptr, nullptr) {}

    QLineEdit* nameEdit() const { return name_; }
    QLineEdit* numberEdit() const { return number_; }
    // OK: name and number without trailing blanks, cut to 31 characters; an empty one, or a name that
    // another entry has already, keeps the dialog open with a warning.
    void OkBtnClick();

private:
    const TPhoneBook* book_;
    PhoneEntry* entry_;
    QString originalName_;
    QLineEdit* name_;
    QLineEdit* number_;
};

}  // namespace logger::connect
