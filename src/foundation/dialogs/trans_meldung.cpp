/*
 * The window reports on a long operation that keeps the main thread busy. SetMldString cuts a
 * message into pieces and passes them to SetCapt, which writes one label and then lets waiting
 * events run. Those events include clicks on the stop button, so the owner's stop handler can run
 * while a text is still being set.
 */
#include "foundation/dialogs/trans_meldung.h"

#include "foundation/app/lock_rule.h"
#include "foundation/dialogs/dialog_texts.h"
#include "foundation/dialogs/form_helpers.h"
#include "foundation/dialogs/printer_status.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

namespace foundation::dialogs {

TfrmTransMeldung::TfrmTransMeldung(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint),
      stop_(new QPushButton(QStringLiteral("Stop Scan"), this)) {
    setObjectName(QStringLiteral("frmTransMeldung"));
    setWindowTitle(QStringLiteral("Datenübertragung"));
    setFixedSize(457, 122);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    // The globe of the printing status window, standing still: data going out into the network.
    picture->setPixmap(TfrmPrinterStatus::worldFrame(QStringLiteral("WORLD1")));
    picture->setGeometry(6, 16, 67, 55);

    const int tops[5] = {16, 40, 58, 76, 94};
    for (int i = 0; i < 5; ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(i == 0 ? QStringLiteral("Titel") : QStringLiteral("Zeile%1").arg(i));
        label->setFont(arialFont(i == 0 ? 16 : 13, i == 0));
        label->setGeometry(80, tops[i], 457 - 80 - 8, i == 0 ? 22 : 17);
        labels_[i] = label;
    }
    stop_->setObjectName(QStringLiteral("btnStopScan"));
    foundation::app::markUsableWhileLocked(*stop_);  // stopping a transfer is always possible
    stop_->setGeometry(457 - 105 - 8, 122 - 33 - 8, 105, 33);
    stop_->raise();
    connect(stop_, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function throws, so a click without a handler must end here.
        if (onStop_) {
            onStop_();
        }
    });

    centreOnScreen(this);
    attachFormTranslator(this, QStringLiteral("TfrmTransMeldung"));
    // Clearing comes after the translator is attached, so the window opens with empty labels
    // whatever that step put into them.
    for (QLabel* label : labels_) {
        label->clear();
    }
    show();
}

void TfrmTransMeldung::SetCapt(int index, const QString& text) {
    if (index >= 0 && index <= 4) {
        QLabel* label = labels_[index];
        QFont font = label->font();
        font.setPointSize(index == 0 ? 12 : 10);
        label->setFont(font);
        label->setText(text);
        label->repaint();
    }
    // Runs for an out-of-range index too, so such a call still keeps the window responsive.
    QCoreApplication::processEvents();
}

void TfrmTransMeldung::SetMldString(const QString& text) {
    static const QString kSlashN = QStringLiteral("\\N");
    QString rest = text;
    for (int index = 0; !rest.isEmpty(); ++index) {
        QString piece;
        if (const qsizetype at = rest.indexOf(kSlashN); at >= 0) {
            piece = rest.left(at);
            rest = rest.mid(at + kSlashN.size());
        } else if (const qsizetype cr = rest.indexOf(QLatin1Char('\r')); cr >= 0) {
            piece = rest.left(cr);
            rest = rest.mid(cr + 1);
        } else {
            piece = rest;
            rest.clear();
        }
        if (index <= 4) {
            SetCapt(index, piece);
        }
    }
}

void TfrmTransMeldung::unSetStopScan() {
    stop_->hide();
    show();
}

}  // namespace foundation::dialogs
