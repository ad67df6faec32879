/*
 * Runs one send on a separate thread and publishes its outcome through two atomics. The thread
 * works on members through this, so the destructor joins it first.
 */
#include "mainwindow/valuelist/showing_report.h"

#include "mainwindow/valuelist/filtered_instance.h"

#include <utility>

namespace mainwindow::valuelist {

ValueListShowingReport::ValueListShowingReport() : ValueListShowingReport(reportValueListShowing) {}

ValueListShowingReport::ValueListShowingReport(Send send) : send_(std::move(send)) {}

ValueListShowingReport::~ValueListShowingReport() {
    wait();
}

void ValueListShowingReport::start(ValueListExchange exchange, QString sender) {
    // The thread stays joinable until wait() joins it; from then on finished_ blocks a second
    // send.
    if (thread_.joinable() || finished_) {
        return;
    }
    thread_ = std::thread([this, exchange = std::move(exchange), sender = std::move(sender)] {
        bool delivered = false;
        try {
            delivered = send_ && send_(exchange, sender);
        } catch (const std::exception&) {
            // A message that could not go costs the raise request only.
        }
        // Stored before finished_, so whoever sees finished() true reads the final result.
        delivered_ = delivered;
        finished_ = true;
    });
}

void ValueListShowingReport::wait() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

}  // namespace mainwindow::valuelist
