/*
 * Holds one process-wide factory in a function-local static, so it exists on first use, even from
 * another file's static initialiser; registering, making and asking all go through it.
 */
#include "diagrams/ui/axis_scaling_dialog.h"

namespace diagrams::ui {

namespace {

AxisScalingDialogMaker& registeredMaker() {
    static AxisScalingDialogMaker maker;
    return maker;
}

}  // namespace

void setAxisScalingDialogMaker(AxisScalingDialogMaker maker) {
    registeredMaker() = std::move(maker);
}

std::unique_ptr<AxisScalingDialog> makeAxisScalingDialog(QWidget* owner) {
    const AxisScalingDialogMaker& maker = registeredMaker();
    return maker ? maker(owner) : nullptr;
}

bool axisScalingDialogRegistered() {
    return static_cast<bool>(registeredMaker());
}

}  // namespace diagrams::ui
