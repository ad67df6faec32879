// mklswitch-collect: opens every registered form offscreen and adds the texts it was designed with, and
// the memo texts of every registered form report, where the catalogue source lacks them, to
// data/catalogue/<area>.tsv (German; the other offered languages are then to be written by hand, which
// the catalogue tests insist on).
//
//   mklswitch-collect <catalogue folder>

#include "foundation/text/catalogue_source.h"
#include "foundation/text/ui/form_collector.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mklswitch-collect <catalogue folder>\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // An empty program folder: no language database, so the forms keep their designed texts.
    QTemporaryDir programFolder;
    qputenv("VRG_PROGRAM_DIR", programFolder.path().toUtf8());
    QApplication app(argc, argv);

    using namespace foundation::text;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QStringList problems;
    const auto& forms = ui::registeredForms();
    std::vector<ui::CollectedText> texts = ui::collectFormTexts(forms, &problems);
    for (ui::CollectedText& t : ui::collectSourceTexts()) {
        texts.push_back(std::move(t));
    }
    for (const QString& p : problems) {
        std::fprintf(stderr, "mklswitch-collect: %s\n", qPrintable(p));
    }
    const int added = ui::addMissingToSource(folder, texts);
    std::printf("%zu forms, %zu texts, %d rows added to %s\n", forms.size(), texts.size(), added,
                qPrintable(folder));
    for (const CatalogueDiagnostic& d : readCatalogueFolder(folder).diagnostics) {
        std::fprintf(stderr, "%s\n", qPrintable(d.toString()));
    }
    return problems.isEmpty() ? 0 : 1;
}
