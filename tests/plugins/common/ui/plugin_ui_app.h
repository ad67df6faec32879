#pragma once
// The one QApplication of the plug-in window tests, made on first use on the main thread. It lives
// until the program ends and is never destroyed: a second application object, or one destroyed among
// the static objects at exit after the platform plug-in it uses, crashes the test program at exit.

#include <QApplication>

namespace plugins::testing {

inline QApplication& pluginUiApp() {
    if (QApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "plugins_ui_tests";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);  // lives until the program ends
    }
    return *qApp;
}

}  // namespace plugins::testing
