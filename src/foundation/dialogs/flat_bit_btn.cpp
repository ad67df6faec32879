#include "foundation/dialogs/flat_bit_btn.h"

#include "foundation/dialogs/help_topic.h"
#include "foundation/dialogs/my_form.h"

#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QVariant>
#include <qdrawutil.h>

namespace foundation::dialogs {

namespace {

constexpr StockKind kStock[] = {
    {"", false, false, 0},              {"OK", true, false, 1},         {"Abbrechen", false, true, 2},
    {"&Hilfe", false, false, 0},        {"&Ja", true, false, 6},        {"&Nein", false, true, 7},
    {"S&chliessen", false, false, 0},   {"Abbrechen", false, false, 3}, {"&Wiederholen", false, false, 4},
    {"&Ignorieren", false, false, 5},   {"&Alle", false, false, 8},
};

// The help context of a widget: a form's own, or a "HelpContext" property.
std::int32_t helpContextOf(const QWidget* w) {
    if (const auto* form = qobject_cast<const TMyForm*>(w)) {
        return form->HelpContext;
    }
    return w->property("HelpContext").toInt();
}

// Colour where the mask image (white = set) is set.
void paintMask(QImage& target, const QImage& mask, QPoint offset, const QColor& colour) {
    for (int y = 0; y < mask.height(); ++y) {
        for (int x = 0; x < mask.width(); ++x) {
            const int tx = x + offset.x(), ty = y + offset.y();
            if (tx < target.width() && ty < target.height() && mask.pixelColor(x, y) == Qt::white) {
                target.setPixelColor(tx, ty, colour);
            }
        }
    }
}

}  // namespace

const StockKind& stockKind(TBitBtnWithColorKind kind) {
    return kStock[static_cast<int>(kind)];
}

TFlatBitBtn::TFlatBitBtn(QWidget* parent) : QPushButton(parent), colour_(palette().color(QPalette::Button)) {
    setAttribute(Qt::WA_Hover);
    connect(this, &QPushButton::clicked, this, [this] { Click(); });
}

TBitBtnWithColorKind TFlatBitBtn::Kind() {
    if (kind_ != TBitBtnWithColorKind::bkCustom) {
        const StockKind& s = stockKind(kind_);
        if (isDefault() != s.isDefault || cancel_ != s.isCancel || modalResult_ != s.modalResult || glyphReplaced_) {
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
        glyphReplaced_ = false;
    }
    update();
}

void TFlatBitBtn::SetColor(const QColor& colour) {
    colour_ = colour;
    dropImages();
    update();
}

void TFlatBitBtn::SetGlyph(const QImage& strip) {
    glyph_ = strip.convertToFormat(QImage::Format_ARGB32);
    dropImages();
    if (glyph_.height() > 0) {
        transparent_ = glyph_.pixelColor(0, glyph_.height() - 1);
        if (glyph_.width() % glyph_.height() == 0) {
            const int n = glyph_.width() / glyph_.height();
            numGlyphs_ = n < 5 ? n : 1;
        }
    }
    glyphReplaced_ = true;
    update();
}

void TFlatBitBtn::SetNumGlyphs(int n) {
    if (n == 0) {
        return;
    }
    n = std::min(n, 4);
    if (n != numGlyphs_) {
        numGlyphs_ = n;
        dropImages();
        update();
    }
}

void TFlatBitBtn::SetLayout(TButtonLayout layout) {
    layout_ = layout;
    update();
}

void TFlatBitBtn::SetMargin(int margin) {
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
    update();
}

void TFlatBitBtn::SetDown(bool on) {
    down_ = on;
    update();
}

void TFlatBitBtn::dropImages() {
    for (QImage& i : images_) {
        i = QImage();
    }
}

QImage TFlatBitBtn::glyphImage(GlyphState state) {
    if (glyph_.isNull() || numGlyphs_ < 1) {
        return {};
    }
    if (imagesColour_ != colour_) {
        dropImages();
        imagesColour_ = colour_;
    }
    if (state == gsDown && numGlyphs_ < 3) {
        state = gsUp;
    }
    QImage& built = images_[state];
    if (!built.isNull()) {
        return built;
    }
    const int w = glyph_.width() / numGlyphs_;
    const int cell = state < numGlyphs_ ? state : 0;
    QImage image = glyph_.copy(cell * w, 0, w, glyph_.height());
    const QPalette& pal = palette();
    if (state == gsDisabled && numGlyphs_ == 1) {
        // An embossed shape: highlight one pixel right and down of the dark pixels, shadow on them.
        QImage mask(image.size(), QImage::Format_ARGB32);
        mask.fill(Qt::black);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c != transparent_ && qGray(c.rgb()) < 128) {
                    mask.setPixelColor(x, y, Qt::white);
                }
            }
        }
        image.fill(colour_);
        paintMask(image, mask, QPoint(1, 1), pal.color(QPalette::Light));
        paintMask(image, mask, QPoint(0, 0), pal.color(QPalette::Dark));
    } else if (state == gsDisabled) {
        // The strip's disabled image: white becomes highlight, gray shadow, transparent the face.
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c == QColor(Qt::white)) {
                    image.setPixelColor(x, y, pal.color(QPalette::Light));
                } else if (c == QColor(128, 128, 128)) {
                    image.setPixelColor(x, y, pal.color(QPalette::Dark));
                } else if (c == transparent_) {
                    image.setPixelColor(x, y, colour_);
                }
            }
        }
    } else if (state != gsExclusive) {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y) == transparent_) {
                    image.setPixelColor(x, y, colour_);
                }
            }
        }
    }
    built = image;
    return built;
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
    const int m = margin_ == -1 ? 1 : margin_ + 2;
    r.adjust(m, m, -m, -m);
    if (pressed) {
        r.translate(2, 2);
    }
    p.setFont(font());
    const QImage image = glyphImage(!isEnabled() ? gsDisabled : (pressed ? gsDown : gsUp));
    const int flags = Qt::AlignCenter | Qt::TextShowMnemonic;
    const QSize captionSize = text().isEmpty() ? QSize() : p.fontMetrics().boundingRect(QRect(0, 0, r.width(), 0),
                                                                                        flags, text()).size();
    const ButtonPlacement place = CalcButtonLayout(r, image.size(), captionSize, layout_, margin_, spacing_,
                                                   layoutDirection() == Qt::RightToLeft);
    if (!image.isNull()) {
        p.drawImage(place.glyph, image);
    }
    if (!text().isEmpty()) {
        const QRect bounds(place.caption, captionSize);
        if (!isEnabled()) {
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
        dropImages();
    }
    update();
}

void TFlatBitBtn::Click() {
    if (Kind() == TBitBtnWithColorKind::bkHelp) {
        for (QWidget* w = this; w; w = w->parentWidget()) {
            if (const std::int32_t context = helpContextOf(w); context != 0) {
                ShowHelpTopic(context);
                return;
            }
        }
    } else if (kind_ == TBitBtnWithColorKind::bkClose) {
        if (QWidget* form = window(); form && form != this) {
            form->close();
            return;
        }
    }
    if (modalResult_ != 0) {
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
    if (!allow || !menu_) {
        return;
    }
    dropDownOpen_ = true;
    const bool wasDown = down_;
    down_ = true;
    repaint();
    const QPoint at = mapToGlobal(rect().bottomLeft() + QPoint(0, 1));
    menu_->exec(at);
    mouseIn_ = rect().contains(mapFromGlobal(QCursor::pos()));
    dropDownOpen_ = false;
    if (OnDropDown) {
        OnDropDown(*this, at.x(), at.y());
    }
    down_ = wasDown;
    update();
}

}  // namespace foundation::dialogs
