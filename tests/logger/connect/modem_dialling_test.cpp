// The modem dialogue against the simulated AT modem over a pseudo-terminal: every way an opening can
// end, re-dialling a connected line, and hanging up.
#include <QTimer>

#include "modem_line_fixture.h"

namespace modemtest {
namespace {

QString lastLine(const QString& report) {
    return report.split("\r\n").back();
}

TEST_F(DialledLineTest, OpeningEndsAsTheModemAnswers) {
    struct Case {
        const char* what;
        const char* modem;
        QString number;
        ConnectText error;  // no name: opens
        int dials;          // dial commands the modem received
    };
    const ConnectText opens{0, nullptr};
    const Case cases[] = {
        {"connect", "Test", kConnectNumber, opens, 1},
        {"empty number: ready, not dialled", "Test", "", opens, 0},
        {"NO CARRIER to initialise", "InitNoCarrier", kConnectNumber, kTextModemInitFailed, 0},
        {"NO CARRIER to configure", "ConfigNoCarrier", kConnectNumber, kTextModemConfigureFailed, 0},
        {"ERROR to initialise", "InitError", kConnectNumber, kTextModemInitRejected, 0},
        {"ERROR to configure", "ConfigError", kConnectNumber, kTextModemConfigureRejected, 0},
        {"DELAYED", "Test", "0819", kTextModemDelayed, 1},
        {"NO CARRIER while dialling", "Test", "0817", kTextModemNoCarrier, 1},
        {"BUSY", "Test", "0816", kTextModemDialCancelled, 1},
        {"NO DIALTONE", "Test", "0818", kTextModemNoConnection, 1},
        {"no answer within the dial time-out", "ShortDial", "0820", kTextModemNoConnection, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        useModem(c.modem);
        const qsizetype dialsBefore = sim_->dialled().size();
        const QString report = open(c.number);
        if (!c.error.name) {
            EXPECT_TRUE(report.isEmpty()) << report.toStdString();
            EXPECT_TRUE(manager_->GetSingleOpen(handle_));
            EXPECT_TRUE(dialler_->modemInitialised(*connection()));
            EXPECT_EQ(dialler_->modemConnected(*connection()), !c.number.isEmpty());
        } else {
            EXPECT_EQ(lastLine(report), connectText(c.error));
            EXPECT_FALSE(manager_->GetSingleOpen(handle_));
        }
        const qsizetype dials = sim_->dialled().size() - dialsBefore;
        EXPECT_EQ(dials, c.dials);
        close();
    }
    // Only the connected line was hung up; the modem that rang for ever was stopped.
    EXPECT_EQ(sim_->texts("rx").count("ATH0"), 1);
    EXPECT_EQ(sim_->texts("event").count("escape"), 1);
    EXPECT_EQ(sim_->texts("event").count("dial aborted"), 1);
    EXPECT_TRUE(monitor_.copy(monitor_.events).contains("closed"));
}

TEST_F(DialledLineTest, CancelButtonAndMuteModemAndRefusedNumber) {
    // The cancel button while the modem rings: 1987, and the modem stops dialling.
    monitor_.onDialStarted = [this] { QTimer::singleShot(100, [this] { monitor_.cancel(); }); };
    EXPECT_EQ(lastLine(open("0820")), connectText(kTextModemDialCancelled));
    close();
    EXPECT_EQ(sim_->texts("event").count("dial aborted"), 1);
    monitor_.onDialStarted = {};

    // A mute modem: the initialise command times out instead of hanging the program.
    ASSERT_TRUE(sim_->inject("mute"));
    EXPECT_EQ(lastLine(open(kConnectNumber)), connectText(kTextModemInitFailed));
    close();
    ASSERT_TRUE(sim_->inject("unmute"));

    // A number that could carry a second command is refused before anything reaches the modem.
    const qsizetype commands = sim_->texts("rx").size();
    EXPECT_EQ(lastLine(open("0815\rATH")), connectText(kTextModemNumberRefused));
    close();
    EXPECT_EQ(sim_->texts("rx").size(), commands);
}

TEST_F(DialledLineTest, AHangUpTheModemDoesNotConfirmIsReported) {
    for (const char* modem : {"HangUpUnanswered", "HangUpRefused", "HangUpWithoutEscape"}) {
        SCOPED_TRACE(modem);
        useModem(modem);
        ASSERT_EQ(open(kConnectNumber), "");
        manager_->SetSingleOpen(handle_, false);
        EXPECT_EQ(manager_->lastErrorText(), connectText(kTextModemHangUpFailed));
        EXPECT_FALSE(monitor_.copy(monitor_.events).contains("disconnected"));
        close();
        // The next row on a fresh modem (this one kept its call) and a manager that reported nothing.
        startModem();
        ConnectionServices services;
        dialler_->install(services);
        manager_ = std::make_unique<TConnectionManager>(services);
    }
    // A confirmed hang-up reports nothing.
    useModem("Test");
    ASSERT_EQ(open(kConnectNumber), "");
    manager_->SetSingleOpen(handle_, false);
    EXPECT_EQ(manager_->lastErrorText(), "");
    EXPECT_TRUE(monitor_.copy(monitor_.events).contains("disconnected"));
    close();
}

TEST_F(DialledLineTest, NewNumberRedialsAConnectedLine) {
    ASSERT_EQ(open(kLetterNumber), "");
    // The same number in other letter case: nothing happens.
    manager_->SetNewPhoneNumber(QString(kLetterNumber).toLower());
    EXPECT_EQ(sim_->dialled().size(), 1);
    // A new number: hang up, dial again (the modem stays initialised).
    manager_->SetNewPhoneNumber(kOtherConnectNumber);
    EXPECT_TRUE(manager_->GetSingleOpen(handle_));
    EXPECT_TRUE(dialler_->modemConnected(*connection()));
    EXPECT_EQ(sim_->dialled(), QStringList({kLetterNumber, kOtherConnectNumber}));
    EXPECT_EQ(sim_->texts("rx").count("ATH0"), 1);
    EXPECT_EQ(sim_->texts("rx").filter("ATZ").size(), 1);
    close();

    // A new number while the line opens is refused.
    QString refusal;
    monitor_.onDialStarted = [&] {
        try {
            connection()->SetNumber("0999");
        } catch (const eModemNowNewNumber& e) {
            refusal = e.message();
        }
    };
    EXPECT_EQ(open(kConnectNumber), "");
    EXPECT_EQ(refusal, connectText(kTextNewNumberWhileOpening));
    close();
}

}  // namespace
}  // namespace modemtest
