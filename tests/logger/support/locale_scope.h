#pragma once
// The program's default locale (QLocale()) for the life of the object.

#include <QLocale>

namespace logger::testing {

class LocaleScope {
public:
    explicit LocaleScope(const QLocale& locale) : saved_(QLocale()) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(saved_); }

private:
    QLocale saved_;
};

}  // namespace logger::testing
