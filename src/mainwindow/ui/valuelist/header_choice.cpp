/*
 * Builds a column of four buttons, three for header rows and one that only closes. A click reports
 * its tag through OnChoice, then closes the pop-up, which thereby frees itself, so a pointer to it
 * must not be used after that.
 */
#include "mainwindow/ui/valuelist/header_choice.h"

#include "foundation/text/ui/form_registry.h"
#include "foundation/text/ui/language_wizard.h"

#include <QApplication>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

VRG_REGISTER_FORM("valuelist", mainwindow::ui::TfrmTabellenKopfEinstellen)

namespace mainwindow::ui {

TfrmTabellenKopfEinstellen::TfrmTabellenKopfEinstellen(const std::array<bool, 3>& visible, QWidget* parent)
    : QFrame(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmTabellenKopfEinstellen"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::Box);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);
    const std::array<const char*, 4> captions{"", "Geräteadresse und Kanalnummer", "Sensor-Typ und Einheit",
                                              "Kommentar"};
    const QIcon checked = QApplication::style()->standardIcon(QStyle::SP_DialogApplyButton);
    // Tag 0 is placed last, at the bottom, although it has the first slot in captions and
    // buttons_.
    for (int tag : {1, 2, 3, 0}) {
        auto* b = new QToolButton(this);
        b->setObjectName(QStringLiteral("SpeedButton%1").arg(tag));
        b->setAutoRaise(true);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setText(QString::fromUtf8(captions[static_cast<std::size_t>(tag)]));
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setIconSize(QSize(16, 16));
        // visible has no entry for tag 0, so it is shifted by one: tag 2 reads visible[1]. The
        // test tag > 0 keeps the index from going below zero.
        if (tag > 0 && visible[static_cast<std::size_t>(tag - 1)])
            b->setIcon(checked);
        connect(b, &QToolButton::clicked, this, [this, tag] {
            // OnChoice is read at the click, so it can be set after construction; while it is
            // empty, a click just closes.
            if (tag != 0 && OnChoice)
                OnChoice(tag);
            close();
        });
        buttons_[static_cast<std::size_t>(tag)] = b;
        layout->addWidget(b);
    }
    auto* wizard =
        new foundation::text::ui::TLanguageWizard(this, QStringLiteral("TfrmTabellenKopfEinstellen"));
    wizard->Loaded();
}

}  // namespace mainwindow::ui
