// Programming every instrument of the set-up for measuring on its own, with its message window.

#include "foundation/text/lang.h"
#include "foundation/time/rlm.h"
#include "logger/logger_settings.h"
#include "logger/protocol/rovora_text.h"
#include "logger/protocol/transfer.h"
#include "logger/protocol/transfer_display.h"
#include "logger/setup/darudezo.h"

#include <QStringList>

namespace logger::protocol {

namespace {
// Rows of the set-up with this address are passed over in all the programming rounds here.
constexpr std::int16_t kNoNetwork = -1;
constexpr std::int16_t kBeforeFirstProgrammed = -5;

QString text(int id, const char* name) {
    return foundation::text::GetText(id, QString::fromLatin1(name));
}
}  // namespace

void TTransfer::setProgramMessageWindow(MessageWindowFactory factory) {
    messageWindowFactory_ = std::move(factory);
}

// Without a message window the text is dropped, so the programming also runs with no factory set.
void TTransfer::progMessage(const QString& first, const QString& second) {
    if (messageWindow_)
        messageWindow_->SetMldString(first + u'\r' + second);
}

// First round: sets up each instrument's clock and basic settings; full adds seven more entries.
// The caller owns the window through the reference, while messageWindow_ only borrows it. The
// result tells the caller whether it has to close the engine afterwards.
bool TTransfer::progStart(bool full, std::unique_ptr<TransferDisplay>& window) {
    bool openedHere = false;
    if (!getOpen()) {
        SetOpen(true);
        openedHere = getOpen();
    }
    if (messageWindowFactory_) {
        window = messageWindowFactory_();
        messageWindow_ = window.get();
    }
    if (messageWindow_) {
        messageWindow_->SetMldString(text(1150, "StResTRANSFERPAS2123") + text(1151, "StResTRANSFERPAS2124") +
                                     text(1152, "StResTRANSFERPAS2125"));
    }
    setup::DArudezo& set = rovoraSetup();
    auto& rlm = foundation::time::rlm();
    std::int16_t last = kBeforeFirstProgrammed;
    for (int i = 0; i < set.getNetzLineCount(); ++i) {
        const std::int16_t address = set.getNetzAdresse(i);
        if (address == kNoNetwork || address <= last)
            continue;
        progMessage(text(1153, "StResTRANSFERPAS2159"),
                    text(1154, "StResTRANSFERPAS2160").arg(rovora::BildeAdresse(address)));
        // An instrument that does not answer its selection is left out, and last stays unchanged,
        // so the next higher address is still tried.
        if (!BildeUndSendeAdresseAQ(address, false))
            continue;
        last = address;
        std::int16_t first = 0;
        // last is passed by reference: for a module it can move to the end of the module's range,
        // and the loop then skips the addresses up to there.
        PruefeObModulGeraet(first, last);
        sendAQSt(entry(address, 9));
        // The clock is read once for both commands, so that time and date belong together even
        // when midnight passes between them.
        const std::int32_t now = rlm.GetMomentanesDatum();
        SetTime(entry(address, 13), rlm.ReturnTimeString(now));
        SetDate(entry(address, 16), rlm.returnDateString2DigitYear(now));
        sendAQSt(entry(address, 37));
        if (full) {
            for (int e : {48, 9, 26, 25, 24, 29, 28})
                sendAQSt(entry(address, e));
        }
        sendAQSt(entry(address, 34));
        // The "|" separates two commands; sendCommand sends them one by one and waits for the
        // answer of each.
        sendAQSt(readFastScan() ? QStringLiteral("f5|k1") : QStringLiteral("f5|k0"));
        if (set.ThisToolIsRovora5(address))
            sendAQSt(readContinuousScan() ? QStringLiteral("f5|k2") : QStringLiteral("f5|k-2"));
    }
    return openedHere;
}

// Selects the channel and then sends the three commands of its mode, in the order listed; mode 1,
// for example, sends "m1", "f1", "m4". A mode above 2 leaves it at the selection.
void TTransfer::channelsEnum(std::int16_t address, std::int16_t channel, std::uint8_t mode) {
    SetGXXMXX(address, channel);
    static const QStringList kModes[] = {{"m0", "f1", "m0"}, {"m1", "f1", "m4"}, {"m2", "f1", "m4"}};
    if (mode > 2)
        return;
    for (const QString& command : kModes[mode])
        SendBefehl(command);
}

// Second round: the channels. Unlike the other two rounds it skips no address for being at or
// below the last one, so each address's own channels are enumerated, including those inside a
// module.
void TTransfer::programSensors() {
    setup::DArudezo& set = rovoraSetup();
    for (int i = 0; i < set.getNetzLineCount(); ++i) {
        const std::int16_t address = set.getNetzAdresse(i);
        if (address == kNoNetwork)
            continue;
        progMessage(text(1155, "StResTRANSFERPAS2238"),
                    text(1156, "StResTRANSFERPAS2239").arg(rovora::BildeAdresse(address)));
        if (!BildeUndSendeAdresseAQ(address, false))
            continue;
        set.EnumerateChannels(address, [this](std::int16_t a, std::int16_t channel, std::uint8_t mode) {
            channelsEnum(a, channel, mode);
        });
    }
}

// Third round: block number, start and end, cycles and finally the start entry for each
// instrument. Modules are not asked for here, so last only holds back addresses that are repeated
// or out of ascending order.
void TTransfer::programStart(const QString& blockNumber, std::int32_t start, std::int32_t end,
                             std::int32_t cycle, std::int32_t printCycle, bool usePrintCycle) {
    setup::DArudezo& set = rovoraSetup();
    auto& rlm = foundation::time::rlm();
    std::int16_t last = kBeforeFirstProgrammed;
    for (int i = 0; i < set.getNetzLineCount(); ++i) {
        const std::int16_t address = set.getNetzAdresse(i);
        if (address == kNoNetwork || address <= last)
            continue;
        progMessage(text(1155, "StResTRANSFERPAS2238"),
                    text(1156, "StResTRANSFERPAS2239").arg(rovora::BildeAdresse(address)));
        if (!BildeUndSendeAdresseAQ(address, false))
            continue;
        last = address;
        // With check false the number is sent once and not verified with "t4".
        TesteUndSetzeNummer(false, blockNumber);
        // kInvalidTime means that no time is given: the date and time commands are then not sent.
        // Entries 17 and 14 belong to the start, 18 and 15 to the end.
        if (start != foundation::time::kInvalidTime) {
            SetDate(entry(address, 17), rlm.returnDateString2DigitYear(start));
            SetTime(entry(address, 14), rlm.ReturnTimeString(start));
        }
        if (end != foundation::time::kInvalidTime) {
            SetDate(entry(address, 18), rlm.returnDateString2DigitYear(end));
            SetTime(entry(address, 15), rlm.ReturnTimeString(end));
        }
        SetZyklZeit(address, cycle, printCycle, usePrintCycle, true, false);
        sendAQSt(entry(address, 37));
        sendAQSt(readFastScan() ? QStringLiteral("A1|f5|k1|N2") : QStringLiteral("A1|f5|k0|N2"));
        if (set.ThisToolIsRovora5(address))
            sendAQSt(readContinuousScan() ? QStringLiteral("f5|k2") : QStringLiteral("f5|k-2"));
        // Comes last for each instrument, after its times and cycles have been sent; entry 10 is
        // the choice with a print cycle, entry 9 without.
        sendAQSt(entry(address, usePrintCycle ? 10 : 9));
    }
}

void TTransfer::PREPAREForStandAlone(const QString& blockNumber, std::int32_t start, std::int32_t end,
                                     std::int32_t cycle, std::int32_t printCycle, bool usePrintCycle) {
    // Declared here so that the window lives through all three rounds. messageWindow_ points into
    // it and is therefore set to null before the window is destroyed, so progMessage never meets a
    // dangling pointer.
    std::unique_ptr<TransferDisplay> window;
    const bool openedHere = progStart(true, window);
    programSensors();
    programStart(blockNumber, start, end, cycle, printCycle, usePrintCycle);
    // The end of the programming: the message window goes, and the engine closes when it was
    // opened for it.
    messageWindow_ = nullptr;
    window.reset();
    if (openedHere)
        SetOpen(false);
}

}  // namespace logger::protocol
