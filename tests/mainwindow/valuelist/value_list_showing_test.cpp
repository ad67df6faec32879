// The copy's code 30 read from a real exchange file reaches the first copy's window, which asks the
// copy to raise its own window.

#include "mainwindow/main_core_support.h"

#include "foundation/app/transmit_data.h"
#include "foundation/services.h"
#include "mainwindow/valuelist/filtered_instance.h"

#include <gtest/gtest.h>

namespace mainwindow_test {
namespace {

using namespace mainwindow::valuelist;

using ValueListShowing = ProgramTest;

TEST_F(ValueListShowing, CodeThirtyGoesToTheChannelOfTheExchangeFileAndTheCopyIsAskedToRaise) {
    start();
    const QString file = folder() + kValueListExchangeFile;
    ValueListExchange written;
    written.senderChannel = core->channelName();
    writeValueListExchange(file, written);

    auto copy = foundation::app::openInstanceChannel();  // stands for the copy's own channel
    ASSERT_NE(copy, nullptr);
    int raiseRequests = 0;
    copy->setHandler([&raiseRequests](const platform::ChannelMessage& m) {
        if (m.kind == foundation::transmit_kind::kRaiseYourWindow)
            ++raiseRequests;
    });
    EXPECT_TRUE(reportValueListShowing(readValueListExchange(exchangeFileOfArgument(file)), copy->name()));
    pump();
    EXPECT_EQ(raiseRequests, 1);

    // Without a receiver the copy still shows its list; its message goes nowhere.
    EXPECT_FALSE(reportValueListShowing(ValueListExchange{}, copy->name()));
}

}  // namespace
}  // namespace mainwindow_test
