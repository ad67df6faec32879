/*
 * Splits the catalogue's texts once, at construction, into those found in just one of the two
 * compared languages, then looks up what a window shows in these two sets. Catalogue and window
 * texts both pass through comparable(), so a change there acts on both sides alike.
 */
#include "foundation/text/ui/language_check.h"

#include "foundation/text/ui/widget_texts.h"

#include <algorithm>

namespace foundation::text::ui {

QString ForeignTextFinder::comparable(QString text) {
    text.replace(QStringLiteral("\\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // A doubled mark stands for a real ampersand, so it is parked as \x01 while the single marks
    // go: "&Save && Exit" becomes "Save & Exit".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    text = text.simplified();
    // Cutting an ending can bare a blank, hence the last trim: "Name :" becomes "Name ", then
    // "Name".
    for (const QString& end : {QStringLiteral("..."), QStringLiteral("\u2026"), QStringLiteral(":")}) {
        if (text.endsWith(end)) {
            text.chop(end.size());
        }
    }
    return text.trimmed();
}

ForeignTextFinder::ForeignTextFinder(const std::vector<CatalogueRow>& rows, ALanguage first, ALanguage second)
    : first_(first), second_(second) {
    QSet<QString> inFirst;
    QSet<QString> inSecond;
    for (const CatalogueRow& row : rows) {
        const QString a = comparable(row.texts[first]);
        const QString b = comparable(row.texts[second]);
        // A text with a placeholder or without a letter reads the same in every language.
        auto counts = [](const QString& t) {
            return !t.contains(QLatin1Char('%')) &&
                   std::any_of(t.begin(), t.end(), [](QChar c) { return c.isLetter(); });
        };
        if (counts(a)) {
            inFirst.insert(a);
        }
        if (counts(b)) {
            inSecond.insert(b);
        }
    }
    // A text seen in both languages, even in different rows, drops out of both sets.
    onlyFirst_ = inFirst - inSecond;
    onlySecond_ = inSecond - inFirst;
}

bool ForeignTextFinder::isForeign(const QString& text, ALanguage shown) const {
    const QString t = comparable(text);
    if (shown == first_) {
        return onlySecond_.contains(t);
    }
    if (shown == second_) {
        return onlyFirst_.contains(t);
    }
    // Outside the compared pair nothing counts as foreign.
    return false;
}

std::vector<ShownText> ForeignTextFinder::foreignIn(const QWidget& window, ALanguage shown) const {
    std::vector<ShownText> out;
    for (ShownText& t : shownTexts(window)) {
        // A text its widget keeps in every language (a language's own name in the language choice)
        // belongs to no language.
        const bool keptInEveryLanguage =
            t.owner && t.owner->property(kTagProperty).toInt() == kKeepDesignedTexts;
        if (!keptInEveryLanguage && isForeign(t.text, shown)) {
            out.push_back(std::move(t));
        }
    }
    return out;
}

}  // namespace foundation::text::ui
