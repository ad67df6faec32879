#pragma once
// What the Y/t diagram asks of the axis scaling dialog (`TfrmSkalierung`): the settings of up to three
// value axes (dialog axes 0-2) and of the time axis, the page to open first (0-2 a value axis, 3 the
// time axis), a place on the screen and a modal run. The dialog registers its maker here; until one is
// registered, a double click on an axis opens nothing. Main thread only.

#include "diagrams/axis/axis_records.h"

#include <QPoint>
#include <QSize>

#include <functional>
#include <memory>

class QWidget;

namespace diagrams::ui {

class AxisScalingDialog {
public:
    virtual ~AxisScalingDialog() = default;
    virtual QSize size() const = 0;
    // The dialog's top-left corner on the screen.
    virtual void move(QPoint topLeft) = 0;
    virtual void setValueAxis(int index, const YAxisSet& settings) = 0;
    virtual YAxisSet valueAxis(int index) const = 0;
    virtual void setTimeAxis(const XAxisSet& settings) = 0;
    virtual XAxisSet timeAxis() const = 0;
    virtual void setPage(int page) = 0;
    // Shown modally; true when the user confirmed with OK.
    virtual bool execModal() = 0;
};

using AxisScalingDialogMaker = std::function<std::unique_ptr<AxisScalingDialog>(QWidget* owner)>;

// An empty maker removes the registered one.
void setAxisScalingDialogMaker(AxisScalingDialogMaker maker);
// A new dialog owned by the caller, or null while none is registered.
std::unique_ptr<AxisScalingDialog> makeAxisScalingDialog(QWidget* owner);
bool axisScalingDialogRegistered();

}  // namespace diagrams::ui
