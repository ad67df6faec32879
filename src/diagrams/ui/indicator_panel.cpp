/*
 * Draws and drives one pump row, with text, state field and switch button placed from the right
 * edge. A click, Anschalten or Ausschalten puts the wanted state to the owner's handler, and the
 * row takes that state only if the handler returns true; without a handler nothing changes.
 * setStatus records a state without asking the handler and repaints the field, which reads the
 * state back from the row while painting.
 */
#include "diagrams/ui/indicator_panel.h"

#include "diagrams/ui/bitmap_cache.h"
#include "foundation/text/lang.h"

#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace diagrams::ui {

namespace {

constexpr int kRowHeight = 30;
constexpr int kPictureOn = 12;
constexpr int kPictureOff = 13;

// The two glyphs of the switch button: normal and disabled, side by side in one picture.
QIcon pumpIcon() {
    const QImage both = diagramGlyph(QStringLiteral("PUMPE"));
    QIcon icon;
    // Integer halving: with an odd picture width the last pixel column belongs to neither glyph.
    const int half = both.width() / 2;
    icon.addPixmap(QPixmap::fromImage(both.copy(0, 0, half, both.height())), QIcon::Normal);
    icon.addPixmap(QPixmap::fromImage(both.copy(half, 0, half, both.height())), QIcon::Disabled);
    return icon;
}

}  // namespace

class TIndicatorPanel::StatusField : public QWidget {
public:
    explicit StatusField(TIndicatorPanel& row) : QWidget(&row), row_(row) { setFixedSize(20, 20); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Both corners are inclusive, so the picture covers 14 by 14 pixels and leaves 3 free on
        // each side of the 20 pixel field.
        BitmapCache().PaintBitmap(painter, QRect(QPoint(3, 3), QPoint(16, 16)),
                                  row_.Status() == TIpStatus::ipAn ? kPictureOn : kPictureOff);
    }

private:
    TIndicatorPanel& row_;
};

TIndicatorPanel::TIndicatorPanel(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setFixedHeight(kRowHeight);
    label_ = new QLabel(foundation::text::GetText(2000, QStringLiteral("StResIndicatorPanel")), this);
    label_->move(8, 9);
    button_ = new QToolButton(this);
    button_->setAutoRaise(true);  // flat
    button_->setFixedSize(21, 21);
    button_->setIcon(pumpIcon());
    field_ = new StatusField(*this);
    connect(button_, &QToolButton::clicked, this, [this] { click(); });
    placeControls();
}

void TIndicatorPanel::placeControls() {
    // At a width of 200 the button starts at 175, the field at 155 and the label, 143 wide from x
    // = 8, ends 4 pixels before the field.
    button_->move(width() - 25, 4);
    field_->move(width() - 45, 5);
    label_->resize(std::max(0, width() - 45 - 8 - 4), label_->sizeHint().height());
}

void TIndicatorPanel::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    placeControls();  // anchored to the top and the right edge
}

void TIndicatorPanel::setCanID(int id) {
    canId_ = id;
    update();
}

void TIndicatorPanel::setBeschreibung(const QString& text) {
    text_ = text;
    label_->setText(text);
    update();
}

void TIndicatorPanel::setStatus(TIpStatus status) {
    status_ = status;
    field_->update();
}

void TIndicatorPanel::setOpen(bool open) {
    open_ = open;
    button_->setEnabled(open);
}

// Does not look at open_, so the caller has to pass the combined condition; a later setOpen
// overrides it.
void TIndicatorPanel::setButtonEnabled(bool enabled) {
    button_->setEnabled(enabled);
}

void TIndicatorPanel::click() {
    const bool on = status_ == TIpStatus::ipAus;
    if (onSwitch_ && onSwitch_(*this, canId_, text_, on)) {
        setStatus(on ? TIpStatus::ipAn : TIpStatus::ipAus);
    }
}

// Unlike click, this does nothing when the pump is already on, so the handler is not asked again
// for the same state.
void TIndicatorPanel::Anschalten() {
    if (status_ == TIpStatus::ipAus && onSwitch_ && onSwitch_(*this, canId_, text_, true)) {
        setStatus(TIpStatus::ipAn);
    }
}

void TIndicatorPanel::Ausschalten() {
    if (status_ == TIpStatus::ipAn && onSwitch_ && onSwitch_(*this, canId_, text_, false)) {
        setStatus(TIpStatus::ipAus);
    }
}

}  // namespace diagrams::ui
