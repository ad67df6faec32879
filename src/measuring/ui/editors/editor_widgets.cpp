/*
 * Creates controls that carry their object name from the start, leaving callers to place and
 * connect them. Labels, push buttons and time edits are made without a parent and get one from the
 * layout they are put into, while tool buttons belong to their bar at once. A bar for toolButton
 * has to come from makeToolBar, whose grid layout it relies on.
 */
#include "measuring/ui/editors/editor_widgets.h"

#include "foundation/dialogs/time_spin_edits.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace measuring::editors {

QLabel* namedLabel(const char* name, const QString& text) {
    auto* label = new QLabel(text);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QPushButton* namedButton(const char* name, const QString& caption) {
    auto* button = new QPushButton(caption);
    button->setObjectName(QString::fromLatin1(name));
    // Push buttons in a dialog are auto-default, so Enter would press the focused one; without
    // that, Enter goes to the dialog's default button.
    button->setAutoDefault(false);
    return button;
}

QWidget* makeToolBar(const char* name) {
    auto* bar = new QWidget;
    bar->setObjectName(QString::fromLatin1(name));
    auto* layout = new QGridLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    return bar;
}

QToolButton* toolButton(QWidget* bar, const char* name, const QString& caption) {
    constexpr int kButtonsPerRow = 4;
    auto* button = new QToolButton(bar);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setToolTip(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAutoRaise(true);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* layout = static_cast<QGridLayout*>(bar->layout());
    // The number of buttons already placed is the next free place: with five on the bar, 5 / 4 and
    // 5 % 4 give row 1, column 1.
    const int place = layout->count();
    layout->addWidget(button, place / kButtonsPerRow, place % kButtonsPerRow);
    return button;
}

void layOutWithOkCancel(QDialog* dialog, QLayout* form) {
    auto* ok = new QPushButton(QStringLiteral("&OK"));
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Abbrechen"));
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    // Installs itself on the dialog, which thereby becomes the parent of the widgets in both
    // nested layouts.
    auto* layout = new QVBoxLayout(dialog);
    layout->addLayout(form);
    layout->addLayout(buttons);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

foundation::dialogs::TDateTimeSpinEdit* namedTimeEdit(const char* name) {
    auto* edit = new foundation::dialogs::TDateTimeSpinEdit;
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMinimumWidth(150);
    return edit;
}

}  // namespace measuring::editors
