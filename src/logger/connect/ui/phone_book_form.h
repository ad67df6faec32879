#pragma once
// "Telefonbuch": the phone book's named numbers, where entries are added, changed and deleted and one
// is chosen. Every change is written to "phone.ini" at once; OK remembers the chosen name.

#include <QDialog>

#include "logger/connect/phone_book.h"

class QListWidget;

namespace logger::connect {

class TfrmPhoneIniDB : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPhoneIniDB(QWidget* parent = nullptr);

    // The chosen entry as the 64-byte record; zeros when none is chosen.
    PhoneRecord geTPhDataRecord() const { return record_; }

    QListWidget* names() const { return list_; }
    void addEntry();
    void changeEntry();
    void deleteEntry();
    void accept() override;

private:
    void loadSelected();
    void selectName(const QString& name);

    TPhoneBook book_;
    QListWidget* list_;
    PhoneRecord record_{};
};

// The phone book modally; the number of the entry chosen with OK, empty after Cancel (the protocol
// engine's choice of a dial number).
QString choosePhoneNumber(QWidget* parent = nullptr);

}  // namespace logger::connect
