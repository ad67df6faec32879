#pragma once
// tAlertMsgList: the open alarm windows, in the order they opened (not owned: a window leaves the
// list when it closes). Through it an acknowledgment made elsewhere closes the matching window, and
// one window acknowledges all others. AlertWindowFactory is what the active-alarm client sees of the
// windows; InitAlertClient makes the program's client with its windows and its sound.

#include "events/alarms/alert_windows.h"

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace events::alarms {

class TfrmAlertMessage;
class tAlertClient;

class tAlertMsgList {
public:
    int AddAlertMsg(TfrmAlertMessage* window);
    void deleteAlertMSG(TfrmAlertMessage* window);
    // Handlequit of every window, from the last to the first.
    void QuittiereMSGMitHandle(std::int32_t eventHandle);
    // AutoQuit of every window but the given one, from the last to the first.
    void QuittiereAlle(TfrmAlertMessage* except, const QString& text);
    void AlertDestroy();
    // Brings every shown window in front of the others (a minimised one restored), in opening order, so
    // the newest ends on top; windows of lines that show none stay hidden. Answers how many came.
    int BringForward();
    // How many windows are shown (minimised ones too); the windows of lines that show none are not.
    int shownCount() const;
    int count() const { return int(windows_.size()); }
    TfrmAlertMessage* at(int index) const { return windows_.at(std::size_t(index)); }

private:
    std::vector<QPointer<TfrmAlertMessage>> snapshot() const;
    std::vector<QPointer<TfrmAlertMessage>> windows_;
};

// The program's list, created on first use.
tAlertMsgList& AlertMsgList();

// Where alarm windows open: the part of the screen they may cover (global coordinates). The main
// window gives the area below its menu and tool bar, so alarms never hide the commands that answer
// them; without it, the screen's free area.
void setAlarmWindowArea(std::function<QRect()> area);
// The place of an alarm window of that size when `open` alarm windows are shown already: cascaded
// from the area's top left corner, starting over at the corner when the next one would leave the area.
QPoint alarmWindowPlace(const QRect& area, const QSize& window, int open);

class AlertWindowFactory : public AlertWindows {
public:
    void open(foundation::app::AlertRecord* record, bool show) override;
    void Handlequit(std::int32_t eventHandle) override;
    void AlertDestroy() override;
};

// Creates the program's active-alarm client (the hub must exist) with the alarm windows and the
// looping aplay sound, and answers it for the program entry to plug into the main window (close
// question, WM_USER+252). AlertClientExit frees it at program end.
tAlertClient* InitAlertClient();
void AlertClientExit();

}  // namespace events::alarms
