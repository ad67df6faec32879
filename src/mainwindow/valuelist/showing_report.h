#pragma once
// `ValueListShowingReport`: the "/Y" copy's code 30 to the first copy once the filtered list shows,
// sent from a thread of its own. The first copy answers it by asking this copy's channel to raise the
// window while the message is still being delivered, so the main thread must stay free to take that
// request. The report owns its thread and waits for it when it goes. Started on the main thread.

#include "mainwindow/valuelist/filter_exchange.h"

#include <QString>

#include <atomic>
#include <functional>
#include <thread>

namespace mainwindow::valuelist {

class ValueListShowingReport {
public:
    // What sends the message (reportValueListShowing in the program); true when it was delivered.
    using Send = std::function<bool(const ValueListExchange& exchange, const QString& sender)>;

    ValueListShowingReport();
    explicit ValueListShowingReport(Send send);
    ~ValueListShowingReport();
    ValueListShowingReport(const ValueListShowingReport&) = delete;
    ValueListShowingReport& operator=(const ValueListShowingReport&) = delete;

    // Sends the message on the report's thread; only the first call sends.
    void start(ValueListExchange exchange, QString sender);
    // Waits until the message is sent (at once when it never started).
    void wait();
    // Whether the sending is over, and then whether the first copy took the message. Any thread.
    bool finished() const { return finished_; }
    bool delivered() const { return delivered_; }

private:
    Send send_;
    std::thread thread_;
    std::atomic<bool> finished_{false};
    std::atomic<bool> delivered_{false};
};

}  // namespace mainwindow::valuelist
