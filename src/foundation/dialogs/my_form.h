#pragma once
// The form of the program's own message and input boxes: a dialog that stays on top of the other
// windows and comes to the front when it is shown.

#include <QDialog>
#include <QPointer>

#include <bitset>
#include <cstdint>

class QLineEdit;

namespace foundation::dialogs {

// A set of Windows-1252 characters, one bit per character code.
using TCharSet = std::bitset<256>;

// The characters from first to last (codes, both included).
TCharSet charRange(unsigned char first, unsigned char last);
// Whether c is in set: a character that Windows-1252 cannot hold is in no set.
bool inCharSet(const TCharSet& set, QChar c);

class TMyForm : public QDialog {
    Q_OBJECT
public:
    explicit TMyForm(QWidget* parent = nullptr);

    // The edit of an input box, and the characters it takes.
    QPointer<QLineEdit> edit;
    TCharSet allowed;
    // The topic its help button shows.
    std::int32_t HelpContext = 0;

protected:
    void showEvent(QShowEvent* event) override;
};

// The font the boxes are laid out with.
QFont dialogFont();

}  // namespace foundation::dialogs
