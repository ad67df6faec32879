#pragma once
// The application object of a window or painting benchmark, made once, on the offscreen platform.
// App is QGuiApplication for painting alone, QApplication where widgets are made.

#include <QByteArray>
#include <QtGlobal>

namespace bench {

template <typename App>
void ensureOffscreenApp() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static App* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new App(argc, argv);
    }();
    (void)app;
}

}  // namespace bench
