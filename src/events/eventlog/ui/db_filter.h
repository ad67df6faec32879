#pragma once
// TfrmDbFilter: the event filter dialog of the database event store, on the filter dialog base; it
// keeps its values in [uDBFilter] (read when made, written when freed, after OK and cancel alike).
// With the exact-channel option (isQuellis) a read-only edit shows the chosen channels and "..."
// opens TKanalSelectForm, the check list of all channels; with the prefix option (isDunmore) the
// base's prefix edit is shown; without either neither is.

#include "foundation/dialogs/basis_filter_dlg.h"

#include <QDialog>
#include <QStringList>

class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

namespace events::eventlog {

class TKanalSelectForm : public QDialog {
    Q_OBJECT
public:
    explicit TKanalSelectForm(QWidget* parent = nullptr);

    // Fills the check list with the channels, in order.
    void SetAllChannels(QStringList* all);
    // Ticks the first item of every chosen text; texts not in the list are ignored.
    void SetSelectedChannels(QStringList* chosen);

    void OkClick();  // rebuilds the chosen list from the ticked items
    void SelectAll();
    void SelectNone();
    void InvertSelection();

    QListWidget* list() const { return list_; }

protected:
    // Ctrl+A on the list ticks every item (the list would only select them).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QStringList* all_ = nullptr;
    QStringList* chosen_ = nullptr;
    QListWidget* list_;
};

class TfrmDbFilter : public foundation::dialogs::TFrmBasisFilterDLG {
    Q_OBJECT
public:
    explicit TfrmDbFilter(bool isQuellis = false, bool isDunmore = false, QWidget* parent = nullptr);
    ~TfrmDbFilter() override;

    void SetAllChannels(QStringList* all) { all_ = all; }
    void SetSelectedChannels(QStringList* chosen);
    // "...": the channel chooser, modal.
    void ChooseChannelsClick();

    QGroupBox* groupBox4() const { return group4_; }
    QLineEdit* chosenEdit() const { return chosenEdit_; }
    QToolButton* chooseButton() const { return choose_; }
    // Made by ChooseChannelsClick while it is open (tests).
    static TKanalSelectForm* openChooser();

private:
    void showChosen();

    QStringList* all_ = nullptr;
    QStringList* chosen_ = nullptr;
    QGroupBox* group4_;
    QLineEdit* chosenEdit_;
    QToolButton* choose_;
};

}  // namespace events::eventlog
