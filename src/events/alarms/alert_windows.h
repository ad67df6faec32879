#pragma once
// The alarm windows as the active-alarm client sees them (the windows themselves are in ui/).

#include "foundation/app/alert_record.h"

#include <cstdint>

namespace events::alarms {

class AlertWindows {
public:
    virtual ~AlertWindows() = default;
    // Creates the alarm window of a record taken by the client, hands it the record with event
    // writing on, and shows it when show is set (a window not shown still writes its event and waits
    // for its acknowledgment). The record stays the client's.
    virtual void open(foundation::app::AlertRecord* record, bool show) = 0;
    // Closes the window of that event as acknowledged elsewhere (WM_USER+252).
    virtual void Handlequit(std::int32_t eventHandle) = 0;
    // Detaches every window from its line and record (the client is going).
    virtual void AlertDestroy() = 0;
};

}  // namespace events::alarms
