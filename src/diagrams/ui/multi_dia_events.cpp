// TMultiDia: the event log window and the unacknowledged-alarms window the manager opens, and the
// event printouts, which go through the open event log window or through a hidden one made for them.

#include "diagrams/ui/multi_dia.h"

#include "events/alarms/ui/events_unquit.h"
#include "events/eventlog/ui/frm_eventliste.h"
#include "events/store/event_file_facade.h"
#include "foundation/app/ui/window_list.h"

#include <QCoreApplication>

#include <memory>

namespace diagrams::ui {

namespace {

constexpr int kEventWindowsWaitMs = 50;

// A printout shows the store's view: a filtered load that runs is waited for first.
void waitForEventFilter() {
    events::tEventFile* store = events::eventFile();
    while (store && store->Filtering())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, kEventWindowsWaitMs);
}

}  // namespace

events::eventlog::TfrmEventliste* TMultiDia::eventList() const {
    return eventList_.data();
}

events::alarms::TfrmEventsUnquit* TMultiDia::unquitEvents() const {
    return unquit_.data();
}

void TMultiDia::ZeigeEvents() {
    if (eventList_) {
        foundation::app::ui::AllWindowList().ShowItem(eventList_.data());
        return;
    }
    auto* window = new events::eventlog::TfrmEventliste(owner_);
    // The window may outlive the manager (both go with the main window).
    window->SetOnFormEnde([self = QPointer<TMultiDia>(this)](QObject*) {
        if (self)
            self->eventList_ = nullptr;
    });
    eventList_ = window;
    window->show();
}

void TMultiDia::ZeigeUnquitEvents() {
    if (unquit_) {
        foundation::app::ui::AllWindowList().ShowItem(unquit_.data());
        return;
    }
    auto* window = new events::alarms::TfrmEventsUnquit(owner_);
    window->SetOnUnQuitEnde([self = QPointer<TMultiDia>(this)](events::alarms::TfrmEventsUnquit*) {
        if (self)
            self->unquit_ = nullptr;
    });
    unquit_ = window;
    window->show();
}

void TMultiDia::PrintEvents(bool preview) {
    if (eventList_) {
        waitForEventFilter();
        if (eventList_)
            eventList_->PrintListen(preview);
        return;
    }
    // Hidden and freed afterwards: the printout leaves no event log window behind.
    const auto hidden = std::make_unique<events::eventlog::TfrmEventliste>(owner_);
    waitForEventFilter();
    hidden->PrintListen(preview);
}

void TMultiDia::PrintTimedEvents(std::int32_t from, std::int32_t to) {
    if (eventList_) {
        eventList_->AutoPrintListen(from, to);
        return;
    }
    const auto hidden = std::make_unique<events::eventlog::TfrmEventliste>(owner_);
    hidden->AutoPrintListen(from, to);
    while (hidden->printing())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, kEventWindowsWaitMs);
}

void TMultiDia::AktivenEventEintragDrucken() {
    if (eventList_)
        eventList_->AktivenEventEintragDrucken();
}

}  // namespace diagrams::ui
