// mklswitch-edit: the language database editor, a developer command on a chosen database; without a
// file an open-file dialog asks for one.
//
//   mklswitch-edit [<language database>]

#include "foundation/dialogs/dbf_editor.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: mklswitch-edit [<language database>]\n");
        return 2;
    }
    QApplication app(argc, argv);
    const QString file = argc == 2 ? QString::fromLocal8Bit(argv[1]) : QString();
    return foundation::dialogs::EditLanguageDatabase(file).isEmpty() ? 1 : 0;
}
