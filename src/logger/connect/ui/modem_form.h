#pragma once
// "Modem Information": the dialog that edits one entry of the modem database, its commands under
// "Befehle" and its reply texts under "Rückgabe-Codes".

#include <QDialog>

#include <array>

#include "logger/connect/modem_database.h"

class QLineEdit;

namespace logger::connect {

class TModemForm : public QDialog {
    Q_OBJECT
public:
    // Edits entry in place (on OK) against database, which must outlive the dialog.
    TModemForm(QWidget* parent, const TModemDatabase* database, ModemEntry* entry);
    // For the form registry (texts only).
    explicit TModemForm(QWidget* parent = nullptr) : TModemForm(parent, nullptr, nullptr) {}

    // The edit of field i of modemFields().
    QLineEdit* edit(int field) const { return edits_[std::size_t(field)]; }
    // OK: takes the texts (no trailing blanks, cut to their capacities) and closes; an empty name or
    // one that another entry has already keeps the dialog open with a warning.
    void OkBtnClick();

private:
    const TModemDatabase* database_;
    ModemEntry* entry_;
    QString originalName_;
    std::array<QLineEdit*, kModemFieldCount> edits_{};
};

}  // namespace logger::connect
