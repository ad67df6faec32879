/*
 * Gives the boxes their window flags, font and way of showing, and handles character sets indexed
 * by Windows-1252 byte.
 */
#include "foundation/dialogs/my_form.h"

#include "foundation/util/ansi.h"

#include <QFont>
#include <QLineEdit>

namespace foundation::dialogs {

TCharSet charRange(unsigned char first, unsigned char last) {
    TCharSet set;
    // The counter is wider than a byte: with last = 255 an unsigned char would wrap to 0 and never
    // end.
    for (unsigned c = first; c <= last; ++c) {
        set.set(c);
    }
    return set;
}

bool inCharSet(const TCharSet& set, QChar c) {
    const std::uint8_t code = util::toAnsiByte(c);
    // The way back must give c again, or a character without a code could pass under a
    // substitute's byte.
    return util::fromAnsiByte(code) == c && set.test(code);
}

TMyForm::TMyForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint) {
    setFont(dialogFont());
}

void TMyForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    raise();
    activateWindow();
}

QFont dialogFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    return font;
}

}  // namespace foundation::dialogs
