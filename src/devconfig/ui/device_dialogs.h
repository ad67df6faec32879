#pragma once
// The two small dialogs the configuration dialog opens: `TfrmIxonAuswahl` picks one device of a
// network (to copy its configuration), `TfrmIxonMoreinfo` shows the identity fields of a device image.
// Both are modal; without anything to show they close themselves with Cancel once they run.

#include "devconfig/services.h"

#include <QDialog>

#include <cstdint>

class QListWidget;
class QPlainTextEdit;

namespace devconfig::ui {

class TfrmIxonAuswahl : public QDialog {
    Q_OBJECT
public:
    explicit TfrmIxonAuswahl(QWidget* parent = nullptr);
    void setNetwork(const logger::tables::tIxonArray* network) { network_ = network; }
    // The CAN id of the chosen list entry; -1 without a choice or after "Abbruch".
    std::int32_t chosenCanId() const { return chosen_; }
    QListWidget* list() const { return list_; }
    void okClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    const logger::tables::tIxonArray* network_ = nullptr;
    QListWidget* list_ = nullptr;
    std::int32_t chosen_ = -1;
    bool shown_ = false;
};

class TfrmIxonMoreinfo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmIxonMoreinfo(QWidget* parent = nullptr);
    void setImage(const logger::images::TIxon200* image) { image_ = image; }
    QPlainTextEdit* memo() const { return memo_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    const logger::images::TIxon200* image_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    bool shown_ = false;
};

// Fills the device choice and the device information slots with these dialogs.
void installDeviceDialogOpeners(DeviceConfigOpeners& openers);

}  // namespace devconfig::ui
