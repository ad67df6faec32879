// TDiag: the mouse (zoom rectangle, zoom ladder, grid axis, axis scaling dialog), the hints of its
// areas and the diagram pop-up menu.

#include "diagrams/ui/yt_diag.h"
#include "foundation/services.h"
#include "foundation/text/lang.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>

namespace diagrams::ui {

// ---- mouse --------------------------------------------------------------------------------------

void TDiag::mousePressEvent(QMouseEvent* event) {
    MouseDown(*event, false);
}

void TDiag::mouseDoubleClickEvent(QMouseEvent* event) {
    MouseDown(*event, true);
}

void TDiag::mouseReleaseEvent(QMouseEvent* event) {
    MouseUp(event->button(), event->position().toPoint());
}

int TDiag::usedAxisAt(QPoint pos) const {
    for (int a = 1; a <= 3; ++a)
        if (AchseHasLines(a) && yAxes_[static_cast<std::size_t>(a - 1)].PtInRect(pos.x(), pos.y()))
            return a;
    return 0;
}

void TDiag::MouseDown(QMouseEvent& event, bool doubleClick) {
    if (!foundation::SystemOffen())
        return;
    const QPoint pos = event.position().toPoint();
    const Qt::MouseButton button = event.button();
    if (!pressed_) {
        pressPoint_ = pos;
        pressed_ = true;
    }
    const bool inPlot = plot_.contains(pos);
    // The header part: the header's double click, moving and resizing the window.
    auto headerPart = [&] {
        if (doubleClick)
            TDiaWithTop::mouseDoubleClickEvent(&event);
        else
            TDiaWithTop::mousePressEvent(&event);
    };
    if (doubleClick && smartZoom_ && inPlot && (button == Qt::LeftButton || button == Qt::RightButton))
        DoSmartZoom(pos.x(), button);
    if (button != Qt::LeftButton) {
        headerPart();
        return;
    }
    if (inPlot) {
        zoomCorners_ = {pos.x(), pos.y(), pos.x(), pos.y()};
        zoomDragging_ = true;
        DrawZoomFrame(pos.x(), pos.y(), pos.x(), pos.y());
        askForFocus();
        SetCursor();
    } else {
        headerPart();
    }
    if (isOverview())
        return;
    const int axis = usedAxisAt(pos);
    if (doubleClick) {
        if (axis != 0) {
            MouseUp(Qt::LeftButton, pos);
            GetAchsen(axis - 1);
        } else if (xAxis_.PtInRect(pos.x(), pos.y())) {
            MouseUp(Qt::LeftButton, pos);
            GetAchsen(3);
        }
    } else if (axis != 0) {
        MouseUp(Qt::LeftButton, pos);
        SetGridAchse(static_cast<std::uint8_t>(axis));
    }
}

void TDiag::mouseMoveEvent(QMouseEvent* event) {
    TDiaWithTop::mouseMoveEvent(event);
    // An overview shows no hint of its own: its host shows the hint of the point (asking it first).
    if (TDiaBasis* host = hostDiagram(); host && event->buttons() == Qt::NoButton)
        host->ShowHintForUserArea(mapTo(host, event->position().toPoint()));
    if (pressActive() || frameDragging())
        return;  // the window is being moved or resized
    const QPoint pos = event->position().toPoint();
    if (!zoomDragging_ || !plot_.contains(pos))
        return;
    removeZoomFrame();
    zoomCorners_.x2 = pos.x();
    zoomCorners_.y2 = pos.y();
    DrawZoomFrame(zoomCorners_.x1, zoomCorners_.y1, zoomCorners_.x2, zoomCorners_.y2);
}

void TDiag::MouseUp(Qt::MouseButton button, QPoint pos) {
    pressPoint_ = QPoint(-1, -1);
    pressed_ = false;
    if (zoomDragging_) {
        removeZoomFrame();
        zoomDragging_ = false;
        if (LinesGotData())
            ZoomToNewRect(zoomCorners_.x1, zoomCorners_.y1, zoomCorners_.x2, zoomCorners_.y2);
    }
    panelRelease(button, pos);
    SetCursor();
}

// ---- hints --------------------------------------------------------------------------------------

QString TDiag::GetHint(QPoint pos) const {
    if (const TDiag* o = overview(); o && !o->isHidden()) {
        const QPoint inOverview = o->mapFrom(this, pos);
        if (o->rect().contains(inOverview)) {
            if (QString hint = o->GetHint(inOverview); !hint.isEmpty())
                return hint;
        }
    }
    QString hint = TDiaWithTop::GetHint(pos);
    if (!hint.isEmpty())
        return hint;
    const HintArea area =
        hintAreaAt(usedAxisAt(pos) != 0, xAxis_.PtInRect(pos.x(), pos.y()), plot_.contains(pos));
    using foundation::text::GetText;
    switch (hintTextNumber(area, isOverview(), Kennung())) {
        case 1072:
            return GetText(1072, QStringLiteral("StResDiagAchse"));
        case 1073:
            return GetText(1073, QStringLiteral("StResDiaFlaeche"));
        case 1075:
            return GetText(1075, QStringLiteral("StResDiaFlaecheOverview"));
        default:
            return {};
    }
}

// ---- pop-up menu --------------------------------------------------------------------------------

bool TDiag::statisticsDiagramExists() {
    return OnDiaCommand && OnDiaCommand(*this, 3, -1, -1, getZeroBased());
}

PopupState TDiag::popupState() {
    PopupState s;
    s.systemOpen = foundation::SystemOffen();
    s.plainUser = !foundation::AktiverBenutzer().isEmpty() && foundation::RoleIsUser();
    s.hasLines = gethasLines();
    s.linesHoldData = LinesGotData();
    s.measuring = measuring_;
    s.grid = grid_;
    s.showOverview = ShouldShowOverView;
    s.showLegend = ShouldShowLegende;
    s.cursorOn = cursorOn_;
    s.twoCursors = twoCursors_;
    s.yHistory = CouldRecallY();
    s.xHistory = CouldRecallX();
    s.maySub = MayHaveSub();
    s.statisticsDiagram = s.maySub && statisticsDiagramExists();
    return s;
}

void TDiag::Preparepopup(QMenu& menu) {
    TDiaWithTop::Preparepopup(menu);
    const PopupState state = popupState();
    const QString notNow = foundation::text::GetText(0, QStringLiteral("StResNotWhileMeasuring"));
    for (QAction* action : menu.actions()) {
        const PopupItemRule rule = popupRule(action->data().toInt(), state);
        if (rule.enabled)
            action->setEnabled(*rule.enabled);
        if (rule.checked) {
            action->setCheckable(true);
            action->setChecked(*rule.checked);
        }
        if (rule.visible)
            action->setVisible(*rule.visible);
        // A greyed item says why where the reason is the running measurement.
        if (rule.notWhileMeasuring)
            action->setToolTip(notNow);
        else if (action->toolTip() == notNow)
            action->setToolTip(QString());
    }
    menu.setToolTipsVisible(true);
}

void TDiag::HandlePopupMenuBefehl(int tag) {
    TDiaWithTop::HandlePopupMenuBefehl(tag);
    if (tag != 55 || !OnDiaCommand)
        return;
    if (statisticsDiagramExists())
        reportCommand(1, -1, -1);
    else
        reportCommand(0, window().from, window().to);
}

}  // namespace diagrams::ui
