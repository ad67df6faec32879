#pragma once
// "Modem auswählen": the list of the modem database's entries, where entries are added, changed and
// deleted and one is chosen. The database is edited as a copy, which is written back when the window
// closes after a change, whichever button closes it.

#include <QDialog>

#include <optional>

#include "logger/connect/modem_database.h"

class QListWidget;
class QPushButton;

namespace logger::connect {

class TfrmModemSelect : public QDialog {
    Q_OBJECT
public:
    explicit TfrmModemSelect(QWidget* parent = nullptr);

    // The name (cut to 31 characters) becomes the chosen one; its list item is selected, if listed.
    void SetCurrentModemString(const QString& name);
    QString currentModemString() const { return current_; }

    QListWidget* modemList() const { return list_; }
    // The buttons' work.
    void addEntry();
    void changeEntry();
    void deleteEntry();

    void done(int result) override;

private:
    void load();
    void save();
    void selectName(const QString& name);

    QListWidget* list_;
    TModemDatabase database_;
    QString fileName_;
    bool hasFileName_ = false;
    bool modified_ = false;
    QString current_;
};

// The modem list with current chosen; the chosen name after OK, nothing after Cancel (the dialog
// slot of foundation::settings::SetModem).
std::optional<QString> selectModem(const QString& current, QWidget* parent = nullptr);

}  // namespace logger::connect
