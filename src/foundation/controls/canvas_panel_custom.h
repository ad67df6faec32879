#pragma once
// The painted panels of the pump control window (TCanvasPanel here) and of the indicator panel,
// which derives from TCustomCanvasPanel. They are not the panel of canvas_panel.h: they take no part
// in enabling their children, and their paint order is fixed by two overridable steps.

#include <QWidget>

#include <functional>

class QPainter;

namespace foundation::controls::canvaspanel {

// A see-through panel (not opaque): before its face it raises OnBeforePaint, after it OnPaint. Its
// painter uses the panel's font, so a font change reaches what the handlers draw. Qt never rescales
// the panel or its children.
class TCustomCanvasPanel : public QWidget {
    Q_OBJECT
public:
    using BeforePaintEvent = std::function<void(TCustomCanvasPanel& sender, QPainter& canvas)>;
    using PaintEvent = std::function<void(TCustomCanvasPanel& sender, QPainter& canvas)>;

    explicit TCustomCanvasPanel(QWidget* parent = nullptr);

    BeforePaintEvent OnBeforePaint;
    PaintEvent OnPaint;

protected:
    // Raise OnBeforePaint and OnPaint; derived panels draw their own parts here.
    virtual void DoBeforePaint(QPainter& canvas);
    virtual void DoPaint(QPainter& canvas);
    void paintEvent(QPaintEvent* event) override;
};

class TCanvasPanel : public TCustomCanvasPanel {
    Q_OBJECT
public:
    using TCustomCanvasPanel::TCustomCanvasPanel;
};

}  // namespace foundation::controls::canvaspanel
