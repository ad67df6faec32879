#pragma once
// Language switches in window tests: the language database of the build in the test's program
// folder, a switch that is undone at the end of its scope, and the texts of a window's named
// widgets, to see that a switch reaches every one of them.

#include "foundation/text/lang.h"
#include "foundation/text/ui/widget_texts.h"
#include "support/test_paths_qt.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <map>

namespace form_language {

// Copies the database the build made from the catalogue into folder (ending in a separator).
inline bool installBuiltDatabase(const QString& folder) {
    return QFile::copy(testpaths::qBinary("/bin/LSWITCH.DBF"),
                       folder + QStringLiteral("LSWITCH.DBF"));
}

// Switches the program's language while it lives; German again afterwards.
class LanguageScope {
public:
    explicit LanguageScope(foundation::text::ALanguage language) { set(language); }
    ~LanguageScope() { set(foundation::text::lGerman); }
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;

private:
    static void set(foundation::text::ALanguage language) {
        if (auto switcher = foundation::text::LangClass().Switcher())
            switcher->SetCurrentLanguage(language);
    }
};

// The caption and hint of the window and of every named widget in it, keyed "<name> caption" and
// "<name> hint"; empty texts are left out.
inline std::map<QString, QString> namedTexts(QWidget* form) {
    using namespace foundation::text::ui;
    std::map<QString, QString> texts;
    auto add = [&texts](const QString& key, const std::optional<QString>& text) {
        if (text && !text->isEmpty())
            texts[key] = *text;
    };
    add(form->objectName() + QStringLiteral(" caption"), form->windowTitle());
    for (QWidget* w : form->findChildren<QWidget*>()) {
        const QString name = w->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
            continue;
        add(name + QStringLiteral(" caption"), captionOf(w));
        add(name + QStringLiteral(" hint"), hintOf(w));
    }
    return texts;
}

// The keys whose text is the same before and after.
inline QStringList unchangedTexts(const std::map<QString, QString>& before,
                                  const std::map<QString, QString>& after) {
    QStringList same;
    for (const auto& [key, text] : before) {
        const auto it = after.find(key);
        if (it != after.end() && it->second == text)
            same.append(key);
    }
    return same;
}

}  // namespace form_language
