#include "foundation/text/qt_own_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace foundation::text {

QString qtTranslationName(ALanguage language) {
    // The catalogue holds German and English texts only; Qt's source texts are English.
    return language == lGerman ? QStringLiteral("qtbase_de") : QString();
}

QtOwnTexts::QtOwnTexts() {
    user_ = std::make_unique<CatalogueUser>(QStringLiteral("QtOwnTexts"), [this](TLanguageSwitcher& switcher) {
        follow(switcher.CurrentLanguage());
    });
    follow(user_->switcher().CurrentLanguage());
}

QtOwnTexts::~QtOwnTexts() {
    user_.reset();
    if (!installed_.isEmpty())
        QCoreApplication::removeTranslator(&translator_);
}

void QtOwnTexts::follow(ALanguage language) {
    const QString name = qtTranslationName(language);
    if (name == installed_)
        return;
    if (!installed_.isEmpty())
        QCoreApplication::removeTranslator(&translator_);
    installed_.clear();
    // A missing translation (the Debian package qt6-translations-l10n not installed) leaves Qt English.
    if (!name.isEmpty() && translator_.load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(&translator_))
        installed_ = name;
}

}  // namespace foundation::text
