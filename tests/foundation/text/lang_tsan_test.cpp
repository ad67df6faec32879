#include "catalogue_fixture.h"
#include "foundation/text/catalogue_user.h"
#include "foundation/text/lang.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using namespace foundation::text;
using namespace catalogue_test;

// Readers on four threads while the main thread switches the language and lets form translators
// come and go, so that the database object is created and freed under the readers' feet.
TEST(LangThreads, GetTextWhileTranslatorsComeAndGoAndTheLanguageChanges) {
    QTemporaryDir dir;
    qputenv("VRG_PROGRAM_DIR", dir.path().toUtf8());
    const QString german = QStringLiteral("Bestätigung");
    const QString english = QStringLiteral("Confirmation");

    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    std::atomic<long> lookups{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&] {
            while (!stop.load()) {
                const QString confirm = GetText(1189, QStringLiteral("StResMsgdlgConfirm"));
                const QString ok = GetText(1192, QStringLiteral("StResMsgdlgOK"));
                if ((confirm != german && confirm != english) || ok != QLatin1String("OK")) {
                    ++wrong;
                }
                GetDBaseText(QStringLiteral("StResMsgdlgHelp"));
                ++lookups;
            }
        });
    }

    std::atomic<int> translations{0};
    for (int round = 0; round < 40; ++round) {
        std::vector<std::unique_ptr<CatalogueUser>> forms;
        for (int f = 0; f < 3; ++f) {
            forms.push_back(
                std::make_unique<CatalogueUser>(QStringLiteral("frm%1").arg(f), [&](TLanguageSwitcher& s) {
                    // What a form translator does on a language change.
                    s.GetString(TLanguageSwitcher::BuildLong(QStringLiteral("StResMsgdlgCancel"), QString()));
                    ++translations;
                }));
        }
        forms.front()->switcher().SetFileName(generatedDatabase());
        forms.front()->switcher().Open();
        forms.front()->switcher().SetCurrentLanguage(round % 2 == 0 ? lEnglish : lGerman);
        if (round % 3 == 0) {
            forms.erase(forms.begin());  // the first form goes while others stay
            forms.front()->switcher().SetCurrentLanguage(round % 2 == 0 ? lGerman : lEnglish);
        }
    }
    stop = true;
    for (auto& r : readers) {
        r.join();
    }
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_GT(lookups.load(), 0);
    EXPECT_GT(translations.load(), 40);
    EXPECT_EQ(LangClass().Switcher(), nullptr);
}
