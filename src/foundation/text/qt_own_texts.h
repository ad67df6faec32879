#pragma once
// Qt's own texts (the file dialogs' labels and buttons, the standard buttons of Qt's boxes) in the
// program's language: Qt's translation of the current language is installed in the application and
// replaced whenever the language changes. Qt's texts are English without one.

#include "foundation/text/catalogue_user.h"
#include "foundation/text/language_database.h"

#include <QString>
#include <QTranslator>

#include <memory>

namespace foundation::text {

// The base name of Qt's translation file of a language ("qtbase_de"); empty for English.
QString qtTranslationName(ALanguage language);

class QtOwnTexts {
public:
    // Made on the main thread after the application object; follows the language from then on.
    QtOwnTexts();
    ~QtOwnTexts();
    QtOwnTexts(const QtOwnTexts&) = delete;
    QtOwnTexts& operator=(const QtOwnTexts&) = delete;

    // The translation installed now; empty when Qt speaks English.
    QString installedName() const { return installed_; }

private:
    void follow(ALanguage language);

    QTranslator translator_;
    QString installed_;
    std::unique_ptr<CatalogueUser> user_;
};

}  // namespace foundation::text
