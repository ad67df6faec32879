// TfrmMainList: the list of one diagram, following its lines, time window and time display.
#include "mainwindow/ui/valuelist/main_list.h"

#include <QTableView>

namespace mainwindow::ui {

namespace {
// Longer diagram headers are cut to this many characters before they are kept for the page header.
constexpr int kMainListTitleLength = 255;
}

void TfrmMainList::setDia(valuelist::ListDiagram* diagram) {
    if (diagram == diagram_)
        return;
    // The old diagram's callbacks point to this window, so they are taken back before another
    // diagram is bound.
    releaseDiagram();
    diagram_ = diagram;
    if (diagram_ == nullptr)
        return;
    diagram_->setZeroBasedChanged([this] { diagramZeroBasedChanged(); });
    diagram_->setNewTimeWindow([this] { diagramNewTimeWindow(); });
    // Time range and zero base are set before the lines are handed over, so the table is built
    // with them already in force. A diagram that is not Yt gets no range.
    if (diagram_->isYt()) {
        std::int32_t from = 0;
        std::int32_t to = 0;
        diagram_->timeWindow(from, to);
        table_.setTimeRange(canAcceptTimeSet_, from, to);
        if (diagram_->paused())
            table_.setNoNewRows(true);
    } else {
        table_.setTimeRange(false, 0, 0);
    }
    table_.setZeroBased(diagram_->zeroBased());
    SettDLineList(diagram_->lines());
    diagramTitle = diagram_->headerText().left(kMainListTitleLength);
    update();
}

void TfrmMainList::releaseDiagram() {
    if (diagram_ == nullptr)
        return;
    diagram_->setZeroBasedChanged({});
    diagram_->setNewTimeWindow({});
    diagram_->repaint();
    diagram_ = nullptr;
}

void TfrmMainList::setCanAcceptTimeSet(bool on) {
    canAcceptTimeSet_ = on;
    if (!on && table_.timeRangeActive()) {
        // The old bounds are kept while the range is switched off. Switching on, by contrast, just
        // sets the flag.
        table_.setTimeRange(false, table_.timeRangeFrom(), table_.timeRangeTo());
        reloadDiagramLines();
    }
}

void TfrmMainList::reloadDiagramLines() {
    view_->setUpdatesEnabled(false);
    // Without a diagram the table's present lines are loaded again, so the changed settings still
    // take effect.
    SettDLineList(diagram_ != nullptr ? diagram_->lines() : table_.lines());
    view_->setUpdatesEnabled(true);
}

void TfrmMainList::diagramZeroBasedChanged() {
    if (diagram_ == nullptr || diagram_->zeroBased() == table_.zeroBased())
        return;
    table_.setZeroBased(diagram_->zeroBased());
    // The window is read again from the diagram after the switch, so that its bounds and the table
    // use the same zero base.
    if (table_.timeRangeActive()) {
        if (diagram_->isYt()) {
            std::int32_t from = 0;
            std::int32_t to = 0;
            diagram_->timeWindow(from, to);
            table_.setTimeRange(true, from, to);
        } else {
            table_.setTimeRange(false, 0, 0);
        }
    }
    reloadDiagramLines();
}

void TfrmMainList::diagramNewTimeWindow() {
    // A new window matters only while a range is active; an unrestricted list already shows its
    // rows and is not rebuilt.
    if (diagram_ == nullptr || !table_.timeRangeActive())
        return;
    setUpdatesEnabled(false);
    std::int32_t from = 0;
    std::int32_t to = 0;
    diagram_->timeWindow(from, to);
    table_.setTimeRange(canAcceptTimeSet_, from, to);
    reloadDiagramLines();
    setUpdatesEnabled(true);
    update();
}

}  // namespace mainwindow::ui
