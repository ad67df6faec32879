#pragma once
// The owner-drawn list of the five-column line selection lists. All such lists share one set of
// column widths kept in the settings file ([ODL] "0" to "4"). The header is hidden in normal use;
// an edit button shows it so that the edges can be dragged, and two small buttons leave the edit
// mode with or without saving the widths.

#include "foundation/controls/od_list_view.h"

#include <QAbstractButton>
#include <QPointer>
#include <QTimer>

namespace foundation::dialogs {

class TFMODListView : public controls::TODListView {
    Q_OBJECT
public:
    static constexpr int kSavedColumns = 5;
    static constexpr std::int16_t kDefaultWidths[kSavedColumns] = {50, 33, 75, 50, 250};
    static constexpr int kButtonSize = 12;

    explicit TFMODListView(QWidget* parent = nullptr);

    QAbstractButton* EditButton() const { return editButton_; }
    void SetEditButton(QAbstractButton* button);
    QAbstractButton* ExitAndSaveButton() const { return exitAndSaveButton_; }
    void SetExitAndSaveButton(QAbstractButton* button);
    QAbstractButton* ExitButton() const { return exitButton_; }
    void SetExitButton(QAbstractButton* button);

    // The form is built: the saved widths apply and the buttons get their handlers.
    void Loaded();
    void enterEditMode();
    void ExitEditMode();
    // Saves the widths of the columns there are (at most five), then leaves the edit mode.
    void SaveAndExitEditMode();
    // Sets columns 0 to 4 from the saved widths (at least 16); a list with fewer columns sets those.
    void LoadColumns();
    bool inEditMode() const { return has(controls::TODListViewOption::loShowHeader); }
    // Widens a column whose width cuts the text of one of its rows; never narrows one and saves
    // nothing: the saved widths stay the least. Runs by itself once the rows have changed.
    void widenColumnsToRows();

protected:
    // A list filled before it is shown is widened before it is first drawn.
    void showEvent(QShowEvent* event) override;

private:
    void attach(QAbstractButton* button, int topOffset, void (TFMODListView::*handler)());

    QPointer<QAbstractButton> editButton_, exitAndSaveButton_, exitButton_;
    QTimer* widenLater_;
};

}  // namespace foundation::dialogs
