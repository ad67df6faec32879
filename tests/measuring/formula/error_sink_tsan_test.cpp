// The program's error sink with its windows switched off (run under TSan): what the main thread raises
// meanwhile goes to the log window, what another thread raises still reaches the display, and the switch
// nests.
#include "measuring/formula/error_sink.h"

#include "platform/qt_test_app.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <thread>

namespace measuring::formula {
namespace {

TEST(FormulaErrorSink, WindowsSwitchedOffKeepTheMainThreadsErrorsOutOfTheDisplay) {
    testsupport::coreApp();
    std::vector<QStringList> shown;
    formulaErrorSink().setDisplay([&shown](const QStringList& lines) { shown.push_back(lines); });
    const auto raise = [](const char* text) {
        formulaErrorSink().show(QStringList{QString::fromLatin1(text)});
    };
    {
        const FormulaErrorWindowsOff outer;
        {
            const FormulaErrorWindowsOff inner;
            raise("inner");
        }
        raise("outer");
        std::thread cycle([&raise] { raise("cycle"); });
        cycle.join();
        QCoreApplication::processEvents();
    }
    raise("after");
    QCoreApplication::processEvents();
    formulaErrorSink().setDisplay({});
    ASSERT_EQ(shown.size(), 2U);
    EXPECT_EQ(shown[0], QStringList{"cycle"}) << "another thread's error is still shown";
    EXPECT_EQ(shown[1], QStringList{"after"});
}

}  // namespace
}  // namespace measuring::formula
