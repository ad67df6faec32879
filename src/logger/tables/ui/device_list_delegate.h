#pragma once
// How the system-table editor draws a row of its device list: the row's marker bitmap 2 pixels from
// the left (white is transparent), the device text after it, and the selection colours behind both.

#include <QPixmap>
#include <QStyledItemDelegate>

namespace logger::tables::ui {

// The item data role holding a row's marker: 0 a device of this table only, 1 a device another
// table holds too; no data: the row has no bitmap.
inline constexpr int kDeviceMarkerRole = Qt::UserRole + 1;

// The 16 x 16 bitmap of a marker, white where it is transparent.
QPixmap deviceMarkerBitmap(int marker);

class DeviceListDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Where the text of a row starts, from the row's left edge.
    static int textOffset(bool hasBitmap);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace logger::tables::ui
