#pragma once
// Samples of the report tests: (time, value) pairs written into lines, a steady run of them, and the
// locale and time zone the report texts are checked in (German, Europe/Berlin) for a test's length.

#include <QLocale>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

namespace reports::testing {

using Samples = std::vector<std::pair<std::int32_t, double>>;  // time, value

// Every `step` seconds from `from`, `count` samples of value v.
inline Samples steady(std::int32_t from, int step, int count, double v) {
    Samples s;
    for (int i = 0; i < count; ++i) {
        s.emplace_back(from + i * step, v);
    }
    return s;
}

class GermanLocaleInBerlin {
public:
    GermanLocaleInBerlin() : locale_(QLocale()), zone_(std::getenv("TZ") != nullptr ? std::getenv("TZ") : "") {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        ::setenv("TZ", "Europe/Berlin", 1);
        ::tzset();
    }
    ~GermanLocaleInBerlin() {
        ::setenv("TZ", zone_.c_str(), 1);
        ::tzset();
        QLocale::setDefault(locale_);
    }
    GermanLocaleInBerlin(const GermanLocaleInBerlin&) = delete;
    GermanLocaleInBerlin& operator=(const GermanLocaleInBerlin&) = delete;

private:
    QLocale locale_;
    std::string zone_;
};

}  // namespace reports::testing
