#pragma once
// Report texts as a German installation writes them: the locale's decimal comma, and local times of
// Europe/Berlin (the system time scale knows no time zone). Both are put back when it goes.

#include <QLocale>

#include <cstdlib>
#include <ctime>
#include <string>

namespace reports::testing {

class GermanReportTexts {
public:
    GermanReportTexts() : savedTz_(std::getenv("TZ") != nullptr ? std::getenv("TZ") : "") {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        ::setenv("TZ", "Europe/Berlin", 1);
        ::tzset();
    }
    ~GermanReportTexts() {
        ::setenv("TZ", savedTz_.c_str(), 1);
        ::tzset();
        QLocale::setDefault(savedLocale_);
    }
    GermanReportTexts(const GermanReportTexts&) = delete;
    GermanReportTexts& operator=(const GermanReportTexts&) = delete;

private:
    QLocale savedLocale_;
    std::string savedTz_;
};

}  // namespace reports::testing
