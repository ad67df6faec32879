/*
 * Opens a Y/t diagram through the manager, sets it up to show one line as a trend and returns it;
 * closing goes back through the manager. Title, callbacks, line and axes are all set before the
 * diagram is made visible.
 */
#include "diagrams/ui/trend_window.h"

#include "diagrams/ui/multi_dia.h"
#include "diagrams/ui/yt_diag.h"
#include "foundation/text/lang.h"

namespace diagrams::ui {

TDiag* ShowTrend(TMultiDia& manager, TDLine& line, std::uint8_t, const YAxisSet& yAxis,
                 TDiaBasis::NotifyEvent onSave, TDiaBasis::NotifyEvent onClose, bool setYAxis,
                 std::int16_t mainIndex, std::int16_t auxIndex, bool relative, bool setXAxis,
                 const QString& labelFormat) {
    auto* d = dynamic_cast<TDiag*>(manager.AddDia(0, false, false));
    // The cast gives null both when the manager made nothing and when it made another kind of
    // diagram.
    if (!d)
        return nullptr;
    d->BeendeMessung();
    d->SetHbText(foundation::text::GetText(1264, QStringLiteral("StResTrendAnzeige")) + QLatin1Char(' ') +
                 TDLineView(line).getErstelletext(3087));
    d->OnDiaDestroy = std::move(onClose);
    d->TrendSave = std::move(onSave);
    // The line is added between the Init and Done calls, which bracket the change.
    d->InitAddALine();
    d->TrendAddALine(&line);
    d->DoneAddALine();
    d->displayMode = 3;
    if (setYAxis)
        d->getTYAchse(1).setYAxisSet(yAxis);
    if (setXAxis) {
        // Starts from the diagram's current settings, so fields without a parameter here, such as
        // the range, keep their values.
        XAxisSet s = d->getXAxisSet();
        s.mainIndex = mainIndex;
        s.auxIndex = auxIndex;
        // Longer formats are cut to their first 30 characters.
        s.format = labelFormat.left(30);
        s.relative = relative;
        d->SetXAxisSet(s);
    }
    d->SetisVisible(true);
    return d;
}

void DeleteTheDia(TMultiDia& manager, TDiaBasis* diagram) {
    manager.FreeDiaByPointer(diagram);
}

}  // namespace diagrams::ui
