/*
 * Draws a row of the job list: background, state picture, then the text, placed by the constants
 * below. The state reaches paint() through the item role kJobStateRole, and statePicture() turns
 * it into one of four small pictures, which are painted in code on first use and then kept.
 */
#include "backup/ui/job_list_delegate.h"

#include "backup/backup_job.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <functional>

namespace backup::ui {
namespace {

// The drawing functions below use fixed coordinates within a 16 by 16 square, so another size
// needs new coordinates as well.
constexpr int kPictureSize = 16;
constexpr int kPictureLeft = 2;
constexpr int kTextGap = 6;

QPixmap drawPicture(const std::function<void(QPainter&)>& draw) {
    QPixmap picture(kPictureSize, kPictureSize);
    // A new pixmap has undefined contents; clearing it also lets the row's background, selected or
    // not, show around the shape.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return picture;
}

// To do: a clock face.
QPixmap toDoPicture() {
    return drawPicture([](QPainter& p) {
        p.setPen(QPen(QColor(70, 70, 70), 1.2));
        p.setBrush(QColor(250, 250, 235));
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.drawLine(QPointF(8, 8), QPointF(8, 4));
        p.drawLine(QPointF(8, 8), QPointF(11, 9.5));
    });
}

// Being copied: an arrow to the right.
QPixmap runningPicture() {
    return drawPicture([](QPainter& p) {
        QPainterPath arrow;
        // The shaft is 4 high (y 6 to 10) and the head 12 (y 2 to 14), both centred on y = 8.
        arrow.moveTo(1, 6);
        arrow.lineTo(8, 6);
        arrow.lineTo(8, 2);
        arrow.lineTo(15, 8);
        arrow.lineTo(8, 14);
        arrow.lineTo(8, 10);
        arrow.lineTo(1, 10);
        arrow.closeSubpath();
        p.setPen(QPen(QColor(20, 60, 140), 1));
        p.setBrush(QColor(60, 120, 220));
        p.drawPath(arrow);
    });
}

// Done: a green tick.
QPixmap goodPicture() {
    return drawPicture([](QPainter& p) {
        p.setPen(QPen(QColor(0, 150, 0), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(2.5, 8.5), QPointF(6.5, 12.5), QPointF(13.5, 3.5)}));
    });
}

// An error: a red cross in a circle.
QPixmap errorPicture() {
    return drawPicture([](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 30, 30));
        p.drawEllipse(QRectF(1, 1, 14, 14));
        // The cross comes after the disc so that it lies on top.
        p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(5, 5), QPointF(11, 11));
        p.drawLine(QPointF(11, 5), QPointF(5, 11));
    });
}

}  // namespace

QPixmap statePicture(std::uint8_t state) {
    // Built on the first call and not at program start, because a QPixmap needs the application
    // object. The order must follow the state numbers, which serve as the index; everything above
    // kDone, such as code 17 of a stopped copy, takes the last entry.
    static const QPixmap pictures[] = {toDoPicture(), runningPicture(), goodPicture(), errorPicture()};
    return pictures[state > kDone ? 3 : state];
}

void JobListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    // Fills in the item's text, font and palette, which the option passed in does not yet carry.
    initStyleOption(&opt, index);
    const bool selected = opt.state & QStyle::State_Selected;
    painter->save();
    painter->fillRect(opt.rect, selected ? opt.palette.highlight() : opt.palette.base());
    // An item without this role gives 0 and so gets the first picture.
    const QPixmap picture = statePicture(static_cast<std::uint8_t>(index.data(kJobStateRole).toUInt()));
    // Centres the picture: a row 20 pixels high leaves (20 - 16) / 2 = 2 above it.
    const int top = opt.rect.top() + (opt.rect.height() - kPictureSize) / 2;
    painter->drawPixmap(opt.rect.left() + kPictureLeft, top, picture);
    QRect text = opt.rect;
    // The text starts 2 + 16 + 6 = 24 pixels from the row's left edge.
    text.setLeft(opt.rect.left() + kPictureLeft + kPictureSize + kTextGap);
    painter->setPen(selected ? opt.palette.highlightedText().color() : opt.palette.text().color());
    painter->drawText(text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, opt.text);
    painter->restore();
}

QSize JobListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // At least 18 pixels, which keeps one pixel free above and below the picture when the font is
    // small.
    size.setHeight(std::max(size.height(), kPictureSize + 2));
    return size;
}

}  // namespace backup::ui
