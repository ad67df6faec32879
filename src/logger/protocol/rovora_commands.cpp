// The instrument protocol's short sequences: command entries of the description file, clock and date,
// channel selection, the block number, the module check and the cycle times.

#include "foundation/app/global_notify.h"
#include "foundation/text/lang.h"
#include "foundation/time/rlm.h"
#include "foundation/util/ansi.h"
#include "logger/protocol/rovora_text.h"
#include "logger/protocol/transfer.h"
#include "logger/setup/cycle_settings.h"
#include "logger/setup/darudezo.h"

namespace logger::protocol {

// Only the pointers are kept, so both objects must outlive their use by the engine. A null pointer
// makes rovoraSetup or rovoraCycle fall back to the program-wide object.
void TTransfer::useMeasurementSetup(setup::DArudezo* setup, setup::TZyklus* cycle) {
    rovoraSetup_ = setup;
    rovoraCycle_ = cycle;
}

setup::DArudezo& TTransfer::rovoraSetup() const {
    return rovoraSetup_ ? *rovoraSetup_ : setup::MeasurementSetup();
}

setup::TZyklus& TTransfer::rovoraCycle() const {
    return rovoraCycle_ ? *rovoraCycle_ : setup::Zyklus();
}

// Byte 1 of the result is the text's length and the text starts at byte 2: a length of 4 takes
// bytes 2 to 5.
QString TTransfer::entry(std::int16_t address, int index) const {
    const setup::CommandResult r = rovoraSetup().getCommand(address, index);
    return foundation::util::fromAnsi(QByteArrayView(reinterpret_cast<const char*>(r.data() + 2), r[1]));
}

// The flag is set before the waits are woken, so that a woken wait finds it when it tests its
// condition again.
void TTransfer::userCancel() {
    userCancel_ = true;
    wakeWaits();
    if (auto* hub = foundation::app::GlobalNotify())
        hub->setVariable1String(foundation::text::GetText(1035, QStringLiteral("StResCancelRequest")));
}

// The digits go behind the pattern and the whole is cut to ten characters. A four-character
// pattern with "12:34:56" gives four plus six, just ten; a longer pattern would push the last
// digits out.
bool TTransfer::SetTime(const QString& pattern, const QString& timeText) {
    QString text = pattern.left(10) + QString(timeText).remove(u':');
    return sendAQSt(text.left(10));
}

bool TTransfer::SetDate(const QString& pattern, const QString& dateText) {
    QString text = pattern.left(10) + QString(dateText).remove(u'.');
    return sendAQSt(text.left(10));
}

// The instrument is selected first, because the channel command itself goes to whichever one is
// selected. Channels up to 100 use entry 43, higher ones entry 45.
bool TTransfer::SetGXXMXX(std::int16_t address, std::int16_t channel) {
    BildeUndSendeAdresseAQ(address, false);
    const QString pattern = entry(address, channel <= 100 ? 43 : 45);
    return sendAQSt(rovora::BelegeString(pattern, rovora::ReturnString(channel)));
}

// A number that gives no command is refused before the line is touched. With check set and a
// number present, "t4" is sent after the command, and its answer must contain OK and no ERROR;
// then the command goes out a second time. Without check, the result only says that the command
// was answered.
bool TTransfer::TesteUndSetzeNummer(bool check, const QString& number) {
    const std::optional<QString> command = rovora::blockNumberCommand(number);
    if (!command)
        return false;
    bool openedHere = false;
    if (!getOpen()) {
        SetOpen(true);
        if (!getOpen())
            return false;  // nothing could be sent: not set
        openedHere = true;
    }
    bool result = sendAQSt(*command);
    if (result && !number.isEmpty() && check) {
        sendAQSt(QStringLiteral("t4"));
        const QString answer = lastAnswer();
        result = answer.contains(QStringLiteral("OK")) && !answer.contains(QStringLiteral("ERROR"));
        if (result)
            sendAQSt(*command);
    }
    if (openedHere)
        SetOpen(false);
    return result;
}

// The range is read from the answer to "t0", so no other command may come between it and
// lastAnswer.
bool TTransfer::PruefeObModulGeraet(std::int16_t& first, std::int16_t& last) {
    sendAQSt(QStringLiteral("f1"));
    sendAQSt(QStringLiteral("t0"));
    return rovora::moduleRange(lastAnswer(), first, last);
}

// The results start as 5 and 0, which is what address -2 gets without any traffic. Other negative
// addresses are asked without a selection. The cancel flag is cleared on the way, so a caller that
// still needs it must read it before.
void TTransfer::GetZyklusZeiten(std::int16_t address, std::int32_t& cycle, std::int32_t& printCycle) {
    cycle = 5;
    printCycle = 0;
    if (address == -2)
        return;
    bool openedHere = false;
    if (!getOpen()) {
        SetOpen(true);
        openedHere = getOpen();
    }
    userCancel_ = false;
    if (address >= 0)
        BildeUndSendeAdresseAQ(address, false);
    sendAQSt(QStringLiteral("P12"));
    cycle = rovora::cycleSecondsOfAnswer(lastAnswer());
    sendAQSt(QStringLiteral("P11"));
    printCycle = rovora::cycleSecondsOfAnswer(lastAnswer());
    // A cycle of 0 seconds is replaced by the default of 5, while a print cycle of 0 is kept.
    if (cycle == 0)
        cycle = 5;
    if (openedHere)
        SetOpen(false);
}

// Sends two commands, the measuring cycle first. With a print cycle, entry 20 carries the cycle
// and the print duration follows; without one, entry 19 is used and entry 48 goes out as it
// stands.
void TTransfer::SetZyklZeit(std::int16_t address, std::int32_t cycle, std::int32_t printCycle,
                            bool usePrintCycle, bool /*useEntries*/, bool /*fixed*/) {
    // The programming always takes the commands from the description's entries.
    QString first = entry(address, usePrintCycle ? 20 : 19).left(8);
    const QString second =
        usePrintCycle ? rovora::fillDuration(QStringLiteral("Zhhmmss"), printCycle) : entry(address, 48);
    first = rovora::fillDuration(first, cycle);
    sendAQSt(first);
    sendAQSt(second);
}

}  // namespace logger::protocol
