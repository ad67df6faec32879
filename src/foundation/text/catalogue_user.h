#pragma once
// A user of the language database: a form translator or the report iterator. The first user of the
// process creates the catalogue's switcher, each user registers an observer with it, and the last
// one to go frees it. Meanwhile GetText of other threads reads through the same switcher; it stays
// alive for as long as any of them holds it.

#include "foundation/text/language_switcher.h"

#include <QString>

#include <functional>
#include <memory>

namespace foundation::text {

class CatalogueUser {
public:
    // onChange runs (on the thread that changes it) whenever the language or the database changes.
    CatalogueUser(const QString& ownerName, std::function<void(TLanguageSwitcher&)> onChange);
    ~CatalogueUser();
    CatalogueUser(const CatalogueUser&) = delete;
    CatalogueUser& operator=(const CatalogueUser&) = delete;

    TLanguageSwitcher& switcher() const { return *switcher_; }
    std::int16_t observerKey() const { return key_; }

private:
    std::shared_ptr<TLanguageSwitcher> switcher_;
    std::int16_t key_ = -1;
};

}  // namespace foundation::text
