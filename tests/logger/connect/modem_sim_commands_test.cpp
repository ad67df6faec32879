// The simulated modem parses a command line as a modem does: "&" and the other prefixes take their
// letter with them, so the "D" of "&D2" is no dial command; registers, numbers and "E" alone.
#include "modemsim/at_modem.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(ModemSimulator, ParsesCommandLinesAsAModemDoes) {
    QTemporaryDir dir;
    QFile file(dir.filePath("modem.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"numbers": {"0816": {"outcome": "busy", "delayMs": 1}}})");
    file.close();
    QString error;
    const std::optional<modemsim::Fixture> fixture = modemsim::Fixture::load(file.fileName(), &error);
    ASSERT_TRUE(fixture) << error.toStdString();

    struct Case {
        const char* line;
        QByteArray reply;  // echo off
        QString dialled;   // empty: no dial
    };
    const Case cases[] = {
        {"ATE0V1X4&C1&D2S0=0", "\r\nOK\r\n", {}},
        {"AT&D2", "\r\nOK\r\n", {}},
        {"AT%C0\\N3&K3S7?", "\r\nOK\r\n", {}},
        {"AT+CBST=7,0,1;&D2", "\r\nOK\r\n", {}},
        {"AT&C1DT0816", "\r\nBUSY\r\n", "0816"},
        {"ATX4 D 0816", "\r\nBUSY\r\n", "0816"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        QStringList dials;
        modemsim::AtModem modem(*fixture, [&](const QString& direction, const QString& text, std::int64_t) {
            if (direction == "event" && text.startsWith("dial "))
                dials << text.mid(5);
        });
        modem.receive("ATE0\r", 0);
        modem.takeDue(0);
        modem.receive(QByteArray(c.line) + '\r', 1000);
        const QByteArray reply = modem.takeDue(1000) + modem.takeDue(100'000);
        EXPECT_EQ(reply, c.reply);
        EXPECT_EQ(dials, c.dialled.isEmpty() ? QStringList() : QStringList{c.dialled});
    }

    // "E" without a number is E0: echo off.
    modemsim::AtModem modem(*fixture, [](const QString&, const QString&, std::int64_t) {});
    modem.receive("ATE\r", 0);
    EXPECT_EQ(modem.takeDue(0), QByteArray("ATE\r\r\nOK\r\n"));
    modem.receive("AT\r", 0);
    EXPECT_EQ(modem.takeDue(0), QByteArray("\r\nOK\r\n"));
}

}  // namespace
