#pragma once
// Choice lists whose lines the program makes (catalogue texts already, codes, device names): the
// form's translation leaves their lines as they are.

#include "foundation/text/ui/widget_texts.h"

#include <QComboBox>
#include <QStringList>

#include <functional>

namespace devconfig::ui {

inline QComboBox* namesList(QComboBox* box) {
    box->setProperty(foundation::text::ui::kTagProperty, foundation::text::ui::kKeepDesignedTexts);
    return box;
}

// A list of the program's own texts in the program's language: names() fills it now and again after
// each change of the language, the chosen line kept.
QComboBox* namesList(QComboBox* box, std::function<QStringList()> names);

}  // namespace devconfig::ui
