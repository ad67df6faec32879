/*
 * Lays four table views out as one grid and ties their scroll bars together. The body leads
 * sideways and the header follows, while the body and the locked columns drive each other
 * vertically. The returned layout has no parent yet, so the caller must install it.
 */
#include "foundation/controls/frozen_grid.h"

#include <QGridLayout>
#include <QScrollBar>
#include <QTableView>

namespace foundation::controls {

QGridLayout* arrangeFrozenGrid(QWidget* parent, const FrozenGridViews& v) {
    v.lockedBody->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (QTableView* locked : {v.lockedHeader, v.lockedBody})
        locked->setSizePolicy(QSizePolicy::Fixed, locked->sizePolicy().verticalPolicy());
    auto* grid = new QGridLayout;
    grid->setSpacing(0);
    v.body->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Fills the header row's third column, while the body spans columns 1 and 2; without it the
    // header would be wider than the body's visible part.
    auto* besideScrollBar = new QWidget(parent);
    besideScrollBar->setFixedWidth(v.body->verticalScrollBar()->sizeHint().width());
    grid->addWidget(v.lockedHeader, 0, 0);
    grid->addWidget(v.header, 0, 1);
    grid->addWidget(besideScrollBar, 0, 2);
    grid->addWidget(v.lockedBody, 1, 0);
    grid->addWidget(v.body, 1, 1, 1, 2);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);
    QObject::connect(v.body->horizontalScrollBar(), &QScrollBar::valueChanged, v.header->horizontalScrollBar(),
                     &QScrollBar::setValue);
    QObject::connect(v.body->verticalScrollBar(), &QScrollBar::valueChanged, v.lockedBody->verticalScrollBar(),
                     &QScrollBar::setValue);
    // The two-way tie ends by itself, because setValue emits valueChanged only when the value
    // really changes.
    QObject::connect(v.lockedBody->verticalScrollBar(), &QScrollBar::valueChanged, v.body->verticalScrollBar(),
                     &QScrollBar::setValue);
    return grid;
}

}  // namespace foundation::controls
