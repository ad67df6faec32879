// Programming a logger over a dialled line: the simulated AT modem connects to the simulated
// network, the programming run dials when it opens the connection, writes through the transfer
// window and hangs up when it closes.
#include "config_ui_support.h"
#include "devconfig/device_programming.h"
#include "logger/connect/ui/transfer_window.h"
#include "logger/images/can_display_mediator.h"
#include "logger/images/image_factory.h"
#include "logger/protocol/dect_settings.h"
#include "logger/protocol/transfer.h"
#include "logger/setup/unit_table.h"
#include "logger/support/recording_events.h"
#include "logger/tables/network_services.h"

#include "../../logger/connect/modem_line_fixture.h"
#include "../devconfig_fixture_support.h"

namespace devconfig::uitest {
namespace {

class ModemProgramming : public modemtest::DialledLineTest {
protected:
    void SetUp() override {
        ensureApplication();
        DialledLineTest::SetUp();
        if (HasFatalFailure())
            return;
        logger::protocol::LoadDectSettings();
        engine_.useConnectionManager(manager_.get());
        logger::tables::networkServices().engine = &engine_;
    }
    void TearDown() override {
        logger::tables::networkServices() = {};
        DialledLineTest::TearDown();
    }

    logger::protocol::TTransfer engine_;
};

TEST_F(ModemProgramming, AChangedLoggerIsProgrammedOverTheDialledLine) {
    logger::protocol::testing::StoredImages images;
    images.twoChannel->Setkennung(1);
    fixture::ConfigTables t;
    fixture::NetworkFixture net;
    net.addDevice(*images.twoChannel, QStringLiteral("Kühlhaus"));
    logger::testing::RecordingEventStore events;
    logger::images::TCanDisplayMediator mediator(t.units());
    logger::connect::BrannorTransProgrammer window;
    bool created = false;
    handle_ = manager_->AddStandardSerial(created);
    manager_->SetNewPhoneNumber(modemtest::kConnectNumber);

    auto working = logger::images::copyImage(*images.twoChannel);
    working->getKanal(1)->setAbtastRate(20000);
    QStringList boxes;
    ASSERT_TRUE(SendAndSaveConfig(*working, 1, {net.tables, *net.network(), nullptr, handle_},
                                  {engine_,
                                   window,
                                   mediator,
                                   {[&](const QString& text, BoxKind) { return boxes << text, true; },
                                    [&](const QString& text, BoxKind, int) { boxes << text; }}}));
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
    EXPECT_EQ(sim_->dialled(), QStringList{QString::fromLatin1(modemtest::kConnectNumber)});
    EXPECT_FALSE(manager_->GetSingleOpen(handle_));  // closed again: the line is hung up
    const auto stored = net.tables.getEEPromData(1);
    EXPECT_TRUE(std::equal(stored->getEEPromData().begin(), stored->getEEPromData().end(),
                           working->getEEPromData().begin()));
    EXPECT_FALSE(events.events.empty());
    // The simulated modem connects every call to the network as it started, so what the device took
    // cannot be read back on a later call: that it acknowledged every block is what the write's
    // success says.
}

}  // namespace
}  // namespace devconfig::uitest
