#pragma once
// The speed buttons of the forms and of the diagram and event-log tool bars.

#include <QToolButton>

namespace foundation::controls {

enum class TButtonStyle { bsAutoDetect, bsWin31, bsNew };

// A tool button that is flat and opaque from the start (title-alignment buttons, date-format insert
// buttons, the formula keypad). Its style cannot be changed: setting it does nothing, reading it
// gives bsAutoDetect.
class TWin95SpeedButton : public QToolButton {
    Q_OBJECT
public:
    explicit TWin95SpeedButton(QWidget* parent = nullptr);

    TButtonStyle Style() const { return TButtonStyle::bsAutoDetect; }
    void SetStyle(TButtonStyle) {}
};

// The tool-bar button of the diagrams and the event log. It keeps the default arrow cursor. With
// OnlyGlyph only the glyph shows: the button is never drawn pressed, and its border is painted over
// in the button face colour.
class TMultiDiaSpeedButton : public TWin95SpeedButton {
    Q_OBJECT
public:
    explicit TMultiDiaSpeedButton(QWidget* parent = nullptr);

    bool OnlyGlyph() const { return onlyGlyph_; }
    void SetOnlyGlyph(bool value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool onlyGlyph_ = false;
};

// A text-only tool button of a form's button bar, named for the form's layout; its text is also its
// hint.
QToolButton* textSpeedButton(const char* objectName, const QString& text);

}  // namespace foundation::controls
