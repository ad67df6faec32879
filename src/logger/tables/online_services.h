#pragma once
// What the network-wide operations of the system tables show and ask, as small interfaces that the
// window code plugs in (connect/ui: installTransferWindow). Unplugged, nothing is shown, the CAN
// display question answers No, and a memory read-out runs without a cancel button. Tests plug in fakes;
// the running program fills every member (the program entry's start-up check names one left empty).

#include <QString>

#include <functional>

namespace logger::tables {

// The program's shared transfer window (`getBrannorTrans` and its companions), as the configuration
// check and the memory read-out use it. Main thread only.
class SharedTransferWindow {
public:
    virtual ~SharedTransferWindow() = default;
    // Makes the window (shown) when there is none.
    virtual void open() = 0;
    virtual void setCaption(const QString& caption) = 0;
    // Shows text as the window's centred title line.
    virtual void showCentered(const QString& text) = 0;
    // Saves the window's texts and clears them; restore() puts them back.
    virtual void backUpAndClear() = 0;
    virtual void restore() = 0;
    virtual void hide() = 0;
    virtual void destroy() = 0;
    // Arms and disarms the cancel button of a memory read-out.
    virtual void prepareCancelReadout() = 0;
    virtual void endPrepareCancelReadout() = 0;
};

struct OnlineServices {
    SharedTransferWindow* window = nullptr;
    // An information box with Yes and No and a beep; true for Yes.
    std::function<bool(const QString& text)> askYesNo;
    // Makes the log window show (lines go to the log device in any case).
    std::function<void()> showLogWindow;

    // The slots above, for the start-up check of the wiring (foundation/app/slot_walk.h).
    template <class Walk>
    void listSlots(Walk& walk) const {
        walk.need("window", window);
        walk.need("askYesNo", askYesNo);
        walk.need("showLogWindow", showLogWindow);
    }
};

OnlineServices& onlineServices();

}  // namespace logger::tables
