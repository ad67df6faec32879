/*
 * Draws a push button with its own face colour, glyph and caption layout, and gives it stock
 * kinds, a modal result and a drop-down menu. SetKind copies a row of kStock into the button, and
 * Kind falls back to bkCustom once the button no longer matches that row. Clicks arrive through
 * the clicked signal at Click, which may open help, close the form or end the dialog before
 * OnClick gets its turn. Painting combines Qt's pressed state with down_, which SetDown and
 * DropDown set, and with mouseIn_, kept by the enter and leave events.
 */
#include "foundation/dialogs/flat_bit_btn.h"

#include "foundation/dialogs/help_topic.h"
#include "foundation/dialogs/my_form.h"

#include <qdrawutil.h>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QVariant>

namespace foundation::dialogs {

namespace {

// stockKind indexes this table by the numeric value of the kind without a range check, so the rows
// must follow the order of the enum.
constexpr StockKind kStock[] = {
    {"", false, false, 0},
    {"OK", true, false, 1},
    {"Abbrechen", false, true, 2},
    {"&Hilfe", false, false, 0},
    {"&Ja", true, false, 6},
    {"&Nein", false, true, 7},
    {"S&chliessen", false, false, 0},
    {"Abbrechen", false, false, 3},
    {"&Wiederholen", false, false, 4},
    {"&Ignorieren", false, false, 5},
    {"&Alle", false, false, 8},
};

// The help context of a widget: a form's own, or a "HelpContext" property.
std::int32_t helpContextOf(const QWidget* w) {
    if (const auto* form = qobject_cast<const TMyForm*>(w)) {
        return form->HelpContext;
    }
    // A widget without the property yields 0, which Click takes as no context and passes over.
    return w->property("HelpContext").toInt();
}

}  // namespace

const StockKind& stockKind(TBitBtnWithColorKind kind) {
    return kStock[static_cast<int>(kind)];
}

TFlatBitBtn::TFlatBitBtn(QWidget* parent) : QPushButton(parent), colour_(palette().color(QPalette::Button)) {
    setAttribute(Qt::WA_Hover);
    connect(this, &QPushButton::clicked, this, [this] { Click(); });
}

// Compares on demand instead of tracking changes: after setDefault(false) on a kind whose row asks
// for a default button, the next call stores and returns bkCustom. The caption is not compared, so
// a changed text keeps the kind.
TBitBtnWithColorKind TFlatBitBtn::Kind() {
    if (kind_ != TBitBtnWithColorKind::bkCustom) {
        const StockKind& s = stockKind(kind_);
        if (isDefault() != s.isDefault || cancel_ != s.isCancel || modalResult_ != s.modalResult ||
            glyphReplaced_) {
            kind_ = TBitBtnWithColorKind::bkCustom;
        }
    }
    return kind_;
}

void TFlatBitBtn::SetKind(TBitBtnWithColorKind kind) {
    if (kind == kind_) {
        return;
    }
    kind_ = kind;
    if (kind != TBitBtnWithColorKind::bkCustom) {
        const StockKind& s = stockKind(kind);
        setDefault(s.isDefault);
        cancel_ = s.isCancel;
        setText(QString::fromUtf8(s.caption));
        modalResult_ = s.modalResult;
        SetGlyph(stockGlyph(kind));
        SetNumGlyphs(2);
        // Must follow SetGlyph, which sets the flag; left set, it would make the next Kind()
        // report bkCustom.
        glyphReplaced_ = false;
    }
    update();
}

void TFlatBitBtn::SetColor(const QColor& colour) {
    colour_ = colour;
    // The glyph images are made for a given face colour, so the old ones no longer fit.
    glyph_.Invalidate();
    update();
}

void TFlatBitBtn::SetGlyph(const QImage& strip) {
    glyph_.SetGlyph(strip);
    glyphReplaced_ = true;
    update();
}

void TFlatBitBtn::SetNumGlyphs(int n) {
    const int before = glyph_.NumGlyphs();
    glyph_.SetNumGlyphs(n);
    // Compares the count the glyph really holds, not n, so a value it did not take causes no
    // repaint.
    if (glyph_.NumGlyphs() != before) {
        update();
    }
}

void TFlatBitBtn::SetStyle(TButtonStyle style) {
    style_ = style;
    update();
}

void TFlatBitBtn::SetAlignment(TAlignment alignment) {
    alignment_ = alignment;
    repaint();
}

void TFlatBitBtn::SetHotTrack(bool on) {
    hotTrack_ = on;
    repaint();
}

void TFlatBitBtn::SetHighlightColor(const QColor& colour) {
    highlightColour_ = colour;
    repaint();
}

void TFlatBitBtn::SetLayout(TButtonLayout layout) {
    layout_ = layout;
    update();
}

void TFlatBitBtn::SetMargin(int margin) {
    // -1 is the lowest margin and has a meaning of its own in the painting; anything below it is
    // ignored.
    if (margin >= -1) {
        margin_ = margin;
        update();
    }
}

void TFlatBitBtn::SetSpacing(int spacing) {
    spacing_ = spacing;
    update();
}

void TFlatBitBtn::SetFlat(bool on) {
    flat_ = on;
    repaint();
}

void TFlatBitBtn::SetDown(bool on) {
    down_ = on;
    repaint();
}

QImage TFlatBitBtn::glyphImage(GlyphState state) {
    // The cast needs GlyphState and TButtonGlyph::State to keep the same numeric values.
    return glyph_.Image(static_cast<TButtonGlyph::State>(state), colour_, palette());
}

void TFlatBitBtn::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& pal = palette();
    QRect r = rect();
    int inset = flat_ ? 2 : 4;
    const bool pressed = isDown() || down_;
    if (pressed) {
        qDrawShadePanel(&p, r, pal, true, flat_ ? 1 : 2, nullptr);
        p.fillRect(r.adjusted(1, 1, -1, -1), colour_);
    } else if (flat_ && mouseIn_) {
        p.fillRect(r, colour_);
        qDrawShadeRect(&p, r, pal, false, 1, 0, nullptr);
    } else if (flat_) {
        p.fillRect(r, colour_);
    } else {
        if (hasFocus()) {
            p.setPen(Qt::black);
            p.drawRect(r.adjusted(0, 0, -1, -1));
            r.adjust(1, 1, -1, -1);
            // The focus frame has already taken 1 pixel, so 1 + 3 equals the usual inset of 4: a
            // button of 100 x 30 keeps 92 x 22 inside with or without focus, and the caption does
            // not jump.
            inset = 3;
        }
        QBrush face(colour_);
        qDrawWinButton(&p, r, pal, false, &face);
    }
    r.adjust(inset, inset, -inset, -inset);
    if (hasFocus() && !down_) {
        p.setPen(QPen(pal.color(QPalette::WindowText), 1, Qt::DotLine));
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    // Margin -1 takes 1 pixel from each side, margin 3 takes 5.
    const int m = margin_ == -1 ? 1 : margin_ + 2;
    r.adjust(m, m, -m, -m);
    if (pressed) {
        r.translate(2, 2);
    }
    p.setFont(font());
    // Disabled wins over pressed when the glyph is chosen.
    const QImage image = glyphImage(!isEnabled() ? gsDisabled : (pressed ? gsDown : gsUp));
    const int flags = Qt::AlignCenter | Qt::TextShowMnemonic;
    const QSize captionSize =
        text().isEmpty() ? QSize()
                         : p.fontMetrics().boundingRect(QRect(0, 0, r.width(), 0), flags, text()).size();
    const ButtonPlacement place = CalcButtonLayout(r, image.size(), captionSize, layout_, margin_, spacing_,
                                                   layoutDirection() == Qt::RightToLeft);
    if (!image.isNull()) {
        p.drawImage(place.glyph, image);
    }
    if (!text().isEmpty()) {
        const QRect bounds(place.caption, captionSize);
        if (!isEnabled()) {
            // The white copy, one pixel down and right, has to be drawn first so that the dark
            // text lies over it and looks engraved.
            p.setPen(Qt::white);
            p.drawText(bounds.translated(1, 1), flags, text());
            p.setPen(pal.color(QPalette::Dark));
        } else {
            p.setPen(pal.color(QPalette::ButtonText));
        }
        p.drawText(bounds, flags, text());
    }
}

void TFlatBitBtn::enterEvent(QEnterEvent* event) {
    QPushButton::enterEvent(event);
    // While a widget grabs the mouse, entering does not count as hovering. The test of mouseIn_
    // keeps OnMouseEnter to one call per entry.
    if (!mouseIn_ && isEnabled() && !QWidget::mouseGrabber()) {
        mouseIn_ = true;
        if (OnMouseEnter) {
            OnMouseEnter(*this);
        }
        repaint();
    }
}

void TFlatBitBtn::leaveEvent(QEvent* event) {
    QPushButton::leaveEvent(event);
    if (mouseIn_ && isEnabled()) {
        mouseIn_ = false;
        if (OnMouseExit) {
            OnMouseExit(*this);
        }
        update();
    }
}

void TFlatBitBtn::keyPressEvent(QKeyEvent* event) {
    // The base class would click on Space, so the key is kept from it here and on release. It
    // opens the menu instead, and a held key does not open it again.
    if (event->key() == Qt::Key_Space) {
        event->accept();
        if (menu_ && !event->isAutoRepeat()) {
            DropDown();
        }
        return;
    }
    if (event->key() == Qt::Key_Menu && menu_) {
        DropDown();
    }
    QPushButton::keyPressEvent(event);
}

void TFlatBitBtn::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space) {
        event->accept();
        return;
    }
    QPushButton::keyReleaseEvent(event);
}

void TFlatBitBtn::mousePressEvent(QMouseEvent* event) {
    QPushButton::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && isEnabled() && menu_) {
        DropDown();
    }
}

void TFlatBitBtn::changeEvent(QEvent* event) {
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        glyph_.Invalidate();  // the disabled images take highlight and shadow from the palette
    }
    update();
}

void TFlatBitBtn::Click() {
    if (Kind() == TBitBtnWithColorKind::bkHelp) {
        // The search starts at the button and goes up through its parents, so the nearest non-zero
        // context wins. Once help is shown, neither the modal result nor OnClick follows; without
        // a context the click goes on as usual.
        for (QWidget* w = this; w; w = w->parentWidget()) {
            if (const std::int32_t context = helpContextOf(w); context != 0) {
                ShowHelpTopic(context);
                return;
            }
        }
    } else if (kind_ == TBitBtnWithColorKind::bkClose) {
        // A button without a parent is its own window and must not close itself. kind_ can be read
        // directly because Kind() has just brought it up to date.
        if (QWidget* form = window(); form && form != this) {
            form->close();
            return;
        }
    }
    if (modalResult_ != 0) {
        // done hides the dialog, but exec returns only after this handler, so OnClick still runs
        // before the code that opened the dialog goes on.
        if (auto* dialog = qobject_cast<QDialog*>(window())) {
            dialog->done(modalResult_);
        }
    }
    if (OnClick) {
        OnClick(*this);
    }
}

void TFlatBitBtn::DropDown() {
    bool allow = true;
    if (OnDropping) {
        OnDropping(*this, allow);
    }
    // Tested after OnDropping, which can forbid the menu through allow.
    if (!allow || !menu_) {
        return;
    }
    dropDownOpen_ = true;
    // The button is drawn pressed while the menu is open; the earlier state is kept so that one
    // held by SetDown(true) stays down afterwards.
    const bool wasDown = down_;
    down_ = true;
    repaint();
    // With a height of 30 the bottom row is 29, so the extra 1 puts the menu on the first row
    // below the button.
    const QPoint at = mapToGlobal(rect().bottomLeft() + QPoint(0, 1));
    menu_->exec(at);
    // exec returns once the menu has closed; enter and leave events may have been missed
    // meanwhile, so hovering is worked out again from the cursor.
    mouseIn_ = rect().contains(mapFromGlobal(QCursor::pos()));
    dropDownOpen_ = false;
    if (OnDropDown) {
        OnDropDown(*this, at.x(), at.y());
    }
    down_ = wasDown;
    update();
}

}  // namespace foundation::dialogs
