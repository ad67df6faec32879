#include "foundation/dialogs/fm_od_list_view.h"

#include "foundation/settings/accessors.h"

#include <QAbstractButton>

#include <algorithm>
#include <limits>

namespace foundation::dialogs {

// Rows measured for a column's width: enough for any line list, a bound for long ones.
constexpr int kRowsMeasured = 500;

TFMODListView::TFMODListView(QWidget* parent) : controls::TODListView(parent), widenLater_(new QTimer(this)) {
    // Once a fill's rows are all in: a fill adds them one by one.
    widenLater_->setSingleShot(true);
    widenLater_->setInterval(0);
    connect(widenLater_, &QTimer::timeout, this, &TFMODListView::widenColumnsToRows);
    connect(this, &controls::TODCustomListView::contentChanged, widenLater_, qOverload<>(&QTimer::start));
}

void TFMODListView::widenColumnsToRows() {
    const int rows = std::min(Items().Count(), kRowsMeasured);
    for (int c = 0; c < Columns().Count(); ++c) {
        int needed = 0;
        for (int r = 0; r < rows; ++r)
            needed = std::max(needed, labelPartWidth(r, c) + (c == 0 ? partsWidthBeforeLabel(r) : 0));
        if (needed > Columns().Items(c).Width)
            Columns().SetWidth(c, needed);
    }
}

void TFMODListView::showEvent(QShowEvent* event) {
    // A dialog filled before it opens shows its rows at once: the widening waiting for the event
    // loop would come after whatever else was due, the first sight of the list among it.
    if (widenLater_->isActive()) {
        widenLater_->stop();
        widenColumnsToRows();
    }
    controls::TODListView::showEvent(event);
}

void TFMODListView::attach(QAbstractButton* button, int topOffset, void (TFMODListView::*handler)()) {
    if (!button) {
        return;
    }
    button->disconnect(this);
    connect(button, &QAbstractButton::clicked, this, [this, handler] { (this->*handler)(); });
    button->setGeometry(x() + width() + 1, y() + topOffset, kButtonSize, kButtonSize);
}

void TFMODListView::SetEditButton(QAbstractButton* button) {
    editButton_ = button;
    attach(button, 0, &TFMODListView::enterEditMode);
}

void TFMODListView::SetExitAndSaveButton(QAbstractButton* button) {
    exitAndSaveButton_ = button;
    attach(button, 12, &TFMODListView::SaveAndExitEditMode);
}

void TFMODListView::SetExitButton(QAbstractButton* button) {
    exitButton_ = button;
    attach(button, 24, &TFMODListView::ExitEditMode);
}

void TFMODListView::Loaded() {
    LoadColumns();
    for (QAbstractButton* b : {exitButton_.data(), exitAndSaveButton_.data(), editButton_.data()}) {
        if (b) {
            b->disconnect(this);
        }
    }
    if (exitButton_) {
        connect(exitButton_, &QAbstractButton::clicked, this, &TFMODListView::ExitEditMode);
    }
    if (exitAndSaveButton_) {
        connect(exitAndSaveButton_, &QAbstractButton::clicked, this, &TFMODListView::SaveAndExitEditMode);
    }
    if (editButton_) {
        connect(editButton_, &QAbstractButton::clicked, this, &TFMODListView::enterEditMode);
    }
}

void TFMODListView::enterEditMode() {
    SetOptions(Options() | controls::opt(controls::TODListViewOption::loShowHeader));
}

void TFMODListView::ExitEditMode() {
    SetOptions(Options() & ~controls::opt(controls::TODListViewOption::loShowHeader));
    LoadColumns();
}

void TFMODListView::SaveAndExitEditMode() {
    // The key holds 16 bits: a wider column is saved as the widest width the key can hold.
    const int n = std::min(kSavedColumns, Columns().Count());
    for (int c = 0; c < n; ++c) {
        const int w = std::clamp<int>(Columns().Items(c).Width, std::numeric_limits<std::int16_t>::min(),
                                      std::numeric_limits<std::int16_t>::max());
        settings::writeLineListColumnWidth(c, static_cast<std::int16_t>(w));
    }
    ExitEditMode();
}

void TFMODListView::LoadColumns() {
    const int n = std::min(kSavedColumns, Columns().Count());
    for (int c = 0; c < n; ++c) {
        Columns().SetWidth(c, settings::readLineListColumnWidth(c, kDefaultWidths[c]));
    }
}

}  // namespace foundation::dialogs
