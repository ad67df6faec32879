#pragma once
// Choice lists whose lines the program makes (catalogue texts already, codes, device names): the
// form's translation leaves their lines as they are.

#include "foundation/text/ui/widget_texts.h"

#include <QComboBox>

namespace devconfig::ui {

inline QComboBox* namesList(QComboBox* box) {
    box->setProperty(foundation::text::ui::kTagProperty, foundation::text::ui::kKeepDesignedTexts);
    return box;
}

}  // namespace devconfig::ui
