/*
 * Builds a small information window whose layout always holds two texts, one for starting and one
 * for stopping the web server, and shows exactly one of them.
 */
#include "mainwindow/ui/httpserver_down.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace mainwindow::ui {

// Naming the title hint alone asks for a title bar without Qt's default close button.
TfrmHttpserverDown::TfrmHttpserverDown(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("frmHttpserverDown"));
    setWindowTitle(QStringLiteral("Webserver beenden"));
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    Label1 = new QLabel(QStringLiteral("Bitte warten, der Webserver wird gestartet"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("Bitte warten, der Webserver wird beendet"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    auto* texts = new QVBoxLayout;
    texts->addWidget(Label1);
    texts->addWidget(Label2);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(icon);
    layout->addLayout(texts);
    // Hides one label before the window is first shown, so both texts never appear together.
    SetAsStart(true);
}

void TfrmHttpserverDown::SetAsStart(bool starting) {
    Label1->setVisible(starting);
    Label2->setVisible(!starting);
}

}  // namespace mainwindow::ui
