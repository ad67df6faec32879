#include "measuring/ui/editors/editor_widgets.h"

#include "foundation/dialogs/time_spin_edits.h"

#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace measuring::editors {

QLabel* namedLabel(const char* name, const QString& text) {
    auto* label = new QLabel(text);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QPushButton* namedButton(const char* name, const QString& caption) {
    auto* button = new QPushButton(caption);
    button->setObjectName(QString::fromLatin1(name));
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
    const int place = layout->count();
    layout->addWidget(button, place / kButtonsPerRow, place % kButtonsPerRow);
    return button;
}

QAction* menuEntry(QMenu* menu, const char* name, const QString& caption) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

foundation::dialogs::TDateTimeSpinEdit* namedTimeEdit(const char* name) {
    auto* edit = new foundation::dialogs::TDateTimeSpinEdit;
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMinimumWidth(150);
    return edit;
}

}  // namespace measuring::editors
