#pragma once
// The one application object of a window benchmark, on the offscreen platform, made on first use;
// prepare runs once right after it is made (program-wide objects the benchmark needs).

#include <QApplication>

#include <functional>

namespace bench {

inline QApplication& offscreenApp(const std::function<void()>& prepare = {}) {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [&] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        auto* made = new QApplication(argc, argv);
        if (prepare)
            prepare();
        return made;
    }();
    return *app;
}

}  // namespace bench
