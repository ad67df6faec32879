/*
 * Ties an owner to the shared switcher: UseSwitcher leaves a key in the observer, and the
 * destructor drops its own reference before releasing that key.
 */
#include "foundation/text/catalogue_user.h"

#include "foundation/text/lang.h"

namespace foundation::text {

CatalogueUser::CatalogueUser(const QString& ownerName, std::function<void(TLanguageSwitcher&)> onChange) {
    LanguageObserver observer{std::move(onChange), -1, ownerName};
    switcher_ = LangClass().UseSwitcher(observer);
    key_ = observer.key;
}

CatalogueUser::~CatalogueUser() {
    switcher_.reset();
    LangClass().ReleaseSwitcher(key_);
}

}  // namespace foundation::text
