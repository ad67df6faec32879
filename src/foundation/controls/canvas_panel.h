#pragma once
// Panels that their owners paint on: most forms and the diagram tool bars (which derive their own
// panels from it) use TCanvasPanel; the pump control window and the indicator panel use the panels
// of canvas_panel_custom.h.

#include <QFrame>

#include <functional>

class QPainter;

namespace foundation::controls {

// The standard face of a panel: filled with the button face colour, with a raised one-pixel bevel.
void paintPanelFace(QPainter& painter, const QWidget& panel);

// A panel with paint events. Qt never rescales a panel or its children when a form's font or the
// screen resolution changes, so the panel keeps its position, size and font as it should.
//
// Enabling or disabling the panel itself is passed on to each of its direct children: the child's
// text colour becomes the window text colour (enabled) or gray (disabled), the child takes the
// panel's state, and a child with an "ItemHeight" property keeps its row height (a font or colour
// change may reset it, as in the owner-drawn list view). Then OnEnabledChanged is raised. A change
// that only comes from the panel's own parent does not count.
class TCanvasPanel : public QFrame {
    Q_OBJECT
public:
    // Whether the standard face is painted.
    using BeforePaintEvent = std::function<bool(TCanvasPanel& sender)>;
    // Paints on the panel with the painter given.
    using PaintEvent = std::function<void(TCanvasPanel& sender, QPainter& canvas)>;
    using EnabledChangedEvent = std::function<void(TCanvasPanel& sender, bool isEnabled)>;

    explicit TCanvasPanel(QWidget* parent = nullptr);

    BeforePaintEvent OnBeforePaint;
    PaintEvent OnPaint;
    EnabledChangedEvent OnEnabledChanged;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ownEnabledChanged();
    void passEnabledOn(bool enabled);

    bool ownEnabled_ = true;
};

}  // namespace foundation::controls
