/*
 * Creates the program's QApplication on the first call; later calls find it through instance() and
 * do nothing.
 */
#include "foundation/text/ui/widget_fixture.h"

#include <QApplication>

namespace catalogue_test {

void ensureApplication() {
    if (QApplication::instance() == nullptr) {
        // QApplication keeps references to argc and argv, so both must live as long as it does.
        static int argc = 1;
        static char arg0[] = "foundation_ui_tests";
        static char* argv[] = {arg0, nullptr};
        new QApplication(argc, argv);
    }
}

}  // namespace catalogue_test
