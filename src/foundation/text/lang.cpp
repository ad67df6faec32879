/*
 * Looks texts up by name: BuildLong turns the name into a key, the shared switcher finds the
 * record, and applyTextRules is applied before a text is handed out. GetText falls back to the
 * built-in texts, while the two database lookups give an empty string instead. The switcher lives
 * from the first UseSwitcher until ReleaseSwitcher removes the last observer. lock_ is held
 * through each text lookup, so the switcher cannot be released in the middle of one.
 */
#include "foundation/text/lang.h"

#include "foundation/text/build_long.h"
#include "foundation/text/catalogue_fallback.h"
#include "foundation/util/short_strings.h"

#include <exception>

namespace foundation::text {
QString applyTextRules(QString text) {
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    if (bar >= 0) {
        text[bar] = QLatin1Char(' ');
    }
    return util::ErsetzeSlashN(std::move(text));
}

QString widgetText(QString text) {
    // Pairs go first; replacing the single "\r" first would turn "\r\n" into two line breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

QString TLangClass::GetText(int id, const QString& name) {
    try {
        std::lock_guard guard(lock_);
        QString text;
        if (switcher_) {
            text = switcher_->GetString(BuildLong(name, QString()));
            if (text == kNoStrResFound) {
                text.clear();
            }
        }
        // Empty here means no switcher, no record of the name, or a blank column for the current
        // language. Database texts have already been through Prepare in the switcher; the built-in
        // text has not.
        if (text.isEmpty()) {
            text = TLanguageSwitcher::Prepare(catalogueFallbackText(id, name)).left(kMaxText);
        }
        text = applyTextRules(std::move(text));
        // The sensor-break text also names the OFF state of a switched-off sensor.
        if (text == QStringLiteral("Aktueller Fühlerbruch")) {
            text = QStringLiteral("aktueller Fühlerbruch oder OFF");
        }
        return text;
    } catch (const std::exception&) {
        return {};
    }
}

QString TLangClass::GetDBaseText(const QString& name) {
    std::lock_guard guard(lock_);
    if (!switcher_) {
        return {};
    }
    const QString text = switcher_->GetString(BuildLong(name, QString()));
    return text == kNoStrResFound ? QString() : applyTextRules(text);
}

QString TLangClass::GetDBaseTextLanguageIndependant(const QString& name, const QString& text) {
    std::lock_guard guard(lock_);
    if (!switcher_) {
        return {};
    }
    const std::int32_t key = BuildLong(name, QString());
    for (int l = 0; l < kLanguageCount; ++l) {
        const QString candidate = switcher_->getStringDirect(key, static_cast<ALanguage>(l));
        if (candidate == kNoStrResFound) {
            return {};  // the database has no record of the name in any language
        }
        const QString ruled = applyTextRules(candidate);
        if (ruled.compare(text, Qt::CaseInsensitive) == 0) {
            return ruled;
        }
    }
    return {};
}

void TLangClass::getInstalledLanguages(const std::function<void(TLanguageSwitcher&, const TLR&)>& callback) {
    // The pointer is copied under lock_ and used after its release, so the callback runs without
    // this lock and the switcher stays alive even if its last observer leaves meanwhile.
    std::shared_ptr<TLanguageSwitcher> switcher = Switcher();
    if (switcher) {
        switcher->getInstalledLanguages(callback);
    }
}

std::shared_ptr<TLanguageSwitcher> TLangClass::Switcher() {
    std::lock_guard guard(lock_);
    return switcher_;
}

std::shared_ptr<TLanguageSwitcher> TLangClass::UseSwitcher(LanguageObserver& observer) {
    std::lock_guard guard(lock_);
    if (!switcher_) {
        switcher_ = std::make_shared<TLanguageSwitcher>();
    }
    switcher_->addLanguageChanged(observer);
    return switcher_;
}

void TLangClass::ReleaseSwitcher(std::int16_t key) {
    std::lock_guard guard(lock_);
    if (!switcher_) {
        return;
    }
    switcher_->delLanguageChanged(key);
    // Close comes before the reset because another thread may still hold the pointer and keep the
    // object alive.
    if (switcher_->GetNotifyCount() < 1) {
        switcher_->Close();
        switcher_.reset();
    }
}

TLangClass& LangClass() {
    static TLangClass instance;
    return instance;
}

QString GetText(int id, const QString& name) {
    return LangClass().GetText(id, name);
}

QString GetDBaseText(const QString& name) {
    return LangClass().GetDBaseText(name);
}

QString GetDBaseTextLanguageIndependant(const QString& name, const QString& text) {
    return LangClass().GetDBaseTextLanguageIndependant(name, text);
}

}  // namespace foundation::text
