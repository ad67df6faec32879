#pragma once
// `TfrmMesswertFilter`: the time filter of a value list (a range of date and time, or one day), on the
// filter dialog base of the event log with its event-only groups hidden. Its choice is kept in
// [uMWFilter] First, Last (floating days) and FilterType.
//
// filterValueList runs the filter button of a value list: the dialog, then the exchange file and the
// second copy of the program that shows the filtered list.

#include "foundation/dialogs/basis_filter_dlg.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace mainwindow::valuelist::ui {

class TfrmMesswertFilter : public foundation::dialogs::TFrmBasisFilterDLG {
    Q_OBJECT
public:
    explicit TfrmMesswertFilter(QWidget* parent = nullptr);
    ~TfrmMesswertFilter() override;
};

struct ValueFilterRequest {
    bool onlyLimits = false;                // the list is a limit list
    std::vector<std::int32_t> lineHandles;  // the lines shown, in column order; -1 an empty slot
    QString senderChannel;                  // this instance's channel, for the copy's messages
    QString program;                        // the copy's program; empty: this program
};

// The filter button: the dialog opens modally; after OK the main window saves its document (so that
// the data files are up to date), the exchange file is written in the program folder and the copy is
// started through MainListProcessStarter. False when the dialog was cancelled or nothing started.
bool filterValueList(QWidget* parent, const ValueFilterRequest& request);

}  // namespace mainwindow::valuelist::ui
