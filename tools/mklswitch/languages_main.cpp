// mklswitch-languages: opens every registered form offscreen with the built language database, shows it
// in German, in English and in German again, and names every text it shows in the other language (a
// text the catalogue holds in that language only). Exits 1 when it finds one, so that a form whose
// texts miss the catalogue, or that keeps a text of the language it was switched from, fails the tests.
//
//   mklswitch-languages <catalogue folder> <language database>

#include "foundation/text/catalogue_source.h"
#include "foundation/text/lang.h"
#include "foundation/text/ui/form_registry.h"
#include "foundation/text/ui/language_check.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

using namespace foundation::text;

void showIn(ALanguage language) {
    if (const std::shared_ptr<TLanguageSwitcher> switcher = LangClass().Switcher()) {
        switcher->SetCurrentLanguage(language);
    }
    QApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: mklswitch-languages <catalogue folder> <language database>\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QTemporaryDir programFolder;
    const QString database = QString::fromLocal8Bit(argv[2]);
    if (!QFile::copy(database, QDir(programFolder.path()).filePath(QStringLiteral("LSWITCH.DBF")))) {
        std::fprintf(stderr, "mklswitch-languages: cannot copy %s\n", argv[2]);
        return 2;
    }
    qputenv("VRG_PROGRAM_DIR", programFolder.path().toUtf8());
    QApplication app(argc, argv);

    const CatalogueSource source = readCatalogueFolder(QString::fromLocal8Bit(argv[1]));
    const ui::ForeignTextFinder finder(source.rows, lGerman, lEnglish);
    int found = 0;
    const auto& forms = ui::registeredForms();
    for (const ui::RegisteredForm& entry : forms) {
        std::unique_ptr<QWidget> form(entry.create());
        const QString formClass = QString::fromLatin1(form->metaObject()->className());
        for (const ALanguage language : {lGerman, lEnglish, lGerman}) {
            showIn(language);
            for (const ui::ShownText& t : finder.foreignIn(*form, language)) {
                std::printf("%s (%s): %s: \"%s\"\n", qPrintable(formClass),
                            language == lGerman ? "German" : "English", qPrintable(t.where),
                            qPrintable(QString(t.text).replace(QLatin1Char('\n'), QStringLiteral("\\n"))));
                ++found;
            }
        }
    }
    std::printf("%zu forms in German, English and German again: %d texts of the other language\n", forms.size(),
                found);
    return found == 0 ? 0 : 1;
}
