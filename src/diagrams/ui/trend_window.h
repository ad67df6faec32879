#pragma once
// The trend window: a Y/t diagram opened for the line of a display item, so that a user sees the
// course of the value the item shows; and closing it again when the item goes away. Main thread.

#include "diagrams/axis/axis_records.h"
#include "diagrams/services.h"
#include "diagrams/ui/dia_basis.h"

#include <QString>

namespace diagrams::ui {

class TDiag;
class TMultiDia;

// A new Y/t diagram headed "trend display" and the line's description, showing the line in trend
// mode, or nullptr when the manager made none. The run state is not evaluated.
TDiag* ShowTrend(TMultiDia& manager, TDLine& line, std::uint8_t runState, const YAxisSet& yAxis,
                 TDiaBasis::NotifyEvent onSave, TDiaBasis::NotifyEvent onClose, bool setYAxis,
                 std::int16_t mainIndex, std::int16_t auxIndex, bool relative, bool setXAxis,
                 const QString& labelFormat);
// The manager frees the diagram.
void DeleteTheDia(TMultiDia& manager, TDiaBasis* diagram);

}  // namespace diagrams::ui
