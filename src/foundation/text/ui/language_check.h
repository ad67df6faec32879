#pragma once
// Finds the texts of a window that belong to another language than the one it is shown in: a text
// that the catalogue holds in the other language but in no row in the shown one. Texts both
// languages share ("Alarm", "Status", "OK") and texts the catalogue does not know are never
// reported, so the check needs no list of its own and follows the catalogue as it grows.

#include "foundation/text/catalogue_source.h"
#include "foundation/text/ui/shown_texts.h"

#include <QSet>
#include <QString>

#include <vector>

namespace foundation::text::ui {

class ForeignTextFinder {
public:
    // rows: the catalogue source; languages: the two languages compared (German and English).
    ForeignTextFinder(const std::vector<CatalogueRow>& rows, ALanguage first, ALanguage second);

    // The texts of window that are of the other of the two languages than shown.
    std::vector<ShownText> foreignIn(const QWidget& window, ALanguage shown) const;
    bool isForeign(const QString& text, ALanguage shown) const;

    // How a text is compared: without mnemonic marks, surrounding blanks, a closing colon or
    // ellipsis; catalogue line breaks as shown.
    static QString comparable(QString text);

private:
    ALanguage first_;
    ALanguage second_;
    QSet<QString> onlyFirst_;
    QSet<QString> onlySecond_;
};

}  // namespace foundation::text::ui
