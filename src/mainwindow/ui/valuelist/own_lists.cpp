#include "mainwindow/ui/valuelist/own_lists.h"

#include "foundation/app/ui/window_list.h"
#include "mainwindow/ui/valuelist/main_list.h"
#include "mainwindow/valuelist/table_shown_values.h"
#include "mainwindow/valuelist/ui/value_list_export_dialog.h"

#include <QGuiApplication>

namespace mainwindow::ui {

OwnListWindows::OwnListWindows(LinesSource lines, QWidget* owner) : lines_(std::move(lines)), owner_(owner) {}

OwnListWindows::~OwnListWindows() {
    for (TfrmMainList* list : {valueList_.data(), limitList_.data()})
        if (list)
            list->OnListClosed = nullptr;
}

TfrmMainList* OwnListWindows::valueList() const {
    return valueList_;
}

TfrmMainList* OwnListWindows::limitList() const {
    return limitList_;
}

TfrmMainList* OwnListWindows::MessdatenListeFuerAlle(bool limitsOnly) {
    QPointer<TfrmMainList>& slot = limitsOnly ? limitList_ : valueList_;
    if (slot) {
        foundation::app::ui::AllWindowList().ShowItem(slot.data());
        return slot;
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    auto* list = new TfrmMainList(owner_);
    list->setOnlyLimits(limitsOnly);
    list->setCanAcceptTimeSet(false);
    list->OnListClosed = [this, limitsOnly](TfrmMainList*) {
        (limitsOnly ? limitList_ : valueList_) = nullptr;
    };
    // The export writes the list as it is shown; the save dialog chooses name and kind.
    list->OnExport = [](TfrmMainList& shown) {
        shown.setBusy(true);
        const valuelist::TableShownValues values(shown.table());
        valuelist::ui::ExportIt(&shown, values, QString(), 0);
        shown.setBusy(false);
    };
    list->updateButtonStates();
    list->SettDLineList(lines_ ? lines_() : std::vector<valuelist::TDLine*>{});
    slot = list;
    list->show();
    QGuiApplication::restoreOverrideCursor();
    return list;
}

void OwnListWindows::setLock(bool on) {
    for (TfrmMainList* list : {valueList_.data(), limitList_.data()})
        if (list)
            list->setLock(on);
}

void OwnListWindows::closeAll() {
    // Each list forgets itself here when it is destroyed.
    delete valueList_.data();
    delete limitList_.data();
}

void OwnListWindows::adaptToTimes() {
    for (TfrmMainList* list : {valueList_.data(), limitList_.data()})
        if (list)
            list->wmNewLineDatas();
}

void OwnListWindows::reloadLines() {
    for (TfrmMainList* list : {valueList_.data(), limitList_.data()})
        if (list)
            list->SettDLineList(lines_());
}

}  // namespace mainwindow::ui
