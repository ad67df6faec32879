#pragma once
// How the queue window draws a job: its state picture ("TODO", "RUNNING", "GUT" or "FEHLER") two
// pixels from the left edge, then its file name six pixels right of the picture.

#include <QPixmap>
#include <QStyledItemDelegate>

#include <cstdint>

namespace backup::ui {

// The item data role that holds a job's state.
inline constexpr int kJobStateRole = Qt::UserRole + 1;

// The picture of a state: to do, being copied, done, or any error state.
QPixmap statePicture(std::uint8_t state);

class JobListDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace backup::ui
