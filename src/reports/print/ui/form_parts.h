#pragma once
// Controls of the layer's dialogs, made with the object name under which the form translator finds
// their texts.

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QString>

namespace reports::print {

// A button that Enter does not press unless it is the dialog's default.
inline QPushButton* namedButton(const char* name, const QString& text) {
    auto* b = new QPushButton(text);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// A label whose mnemonic moves the focus to buddy.
inline QLabel* namedLabel(const char* name, const QString& text, QWidget* buddy) {
    auto* l = new QLabel(text);
    l->setObjectName(QString::fromLatin1(name));
    l->setBuddy(buddy);
    return l;
}

inline QCheckBox* namedCheckBox(const char* name, const QString& text, bool checked) {
    auto* box = new QCheckBox(text);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(checked);
    return box;
}

}  // namespace reports::print
