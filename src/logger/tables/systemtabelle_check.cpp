// The work of the main thread on one network: the configuration check that compares every device's
// EEPROM with its stored image before a measurement, and deleting and reading channel memories.
// Everything here waits for the devices with the window messages flowing and holds no lock while it
// waits.

#include "foundation/services.h"
#include "foundation/settings/accessors.h"
#include "foundation/text/lang.h"
#include "foundation/time/rlm.h"
#include "foundation/util/ansi.h"
#include "foundation/util/le_bytes.h"
#include "foundation/util/log_device.h"
#include "logger/images/image_factory.h"
#include "logger/logger_settings.h"
#include "logger/protocol/image_blocks.h"
#include "logger/protocol/transfer.h"
#include "logger/services.h"
#include "logger/tables/network_services.h"
#include "logger/tables/online_services.h"
#include "logger/tables/systemtabelle.h"
#include "platform/event_wait.h"
#include "platform/tick_clock.h"

#include <QScopeGuard>

#include <optional>

namespace logger::tables {

namespace {

using foundation::text::GetText;
using protocol::TTransfer;

constexpr std::int64_t kCrcPauseTicks = 1;  // 50 ms before each CRC query
constexpr std::int64_t kCheckPauseTicks = platform::secondsToTicks(1);
constexpr std::uint8_t kTypeCanDisplay = 30;
constexpr std::uint8_t kTypeGroupActuator = 7;
constexpr std::uint8_t kKindUserAction = 3;
constexpr std::uint8_t kActionMemoryDeleted = 9;

enum class CrcResult { Same, Differs, NoAnswer, Absent };

void logLine(const QString& line) {
    foundation::util::LogDevice().WriteLn(line);
}

QString withoutTrailingBlanks(QString text) {
    while (!text.isEmpty() && text.back() <= QLatin1Char(' '))
        text.chop(1);
    return text;
}

class ConfigurationCheck {
public:
    ConfigurationCheck(TSystemtabelle& tables, QStringList& errors)
        : tables_(tables), errors_(errors), window_(onlineServices().window), engine_(networkEngine()) {}

    // The device's image CRC against the stored image's; the presence test first when asked.
    CrcResult compareCrc(const TIxonEntry& entry, bool testPresence, std::uint16_t& received,
                         std::uint16_t& expected) {
        if (!entry.image())
            return CrcResult::Same;
        expected = protocol::imageCrc(*entry.image());
        platform::waitTicks(kCrcPauseTicks);
        if (testPresence && !engine_.DeviceIsThere(entry.canId()))
            return CrcResult::Absent;
        switch (engine_.queryImageCrc(entry.canId(), expected, received)) {
            case TTransfer::CrcAnswer::Same:
                return CrcResult::Same;
            case TTransfer::CrcAnswer::Differs:
                return CrcResult::Differs;
            case TTransfer::CrcAnswer::NoAnswer:
                return CrcResult::NoAnswer;
        }
        return CrcResult::NoAnswer;
    }

    // Reads the device's image and lets the stored image decide; the stored image takes over the
    // device's descriptive fields and the device is named after its description.
    bool reReadAndCompare(const TIxonEntry& entry) {
        const std::int32_t canId = entry.canId();
        QString text = GetText(1367, QStringLiteral("StResCanSysGetCanID")).arg(canId);
        show(text);
        std::unique_ptr<images::TIxon200> copy = images::createImageForTypeCode(entry.typeCode());
        if (!copy->Assign(*entry.image()))
            return false;
        if (!engine_.IxonQueryE2(canId, entry.typeCode())) {
            show(text + QLatin1Char(' ') + GetText(1369, QStringLiteral("StResCanSysGetCanIDWrong")));
            platform::waitTicks(kCheckPauseTicks);
            return false;
        }
        show(text + QLatin1Char(' ') + GetText(1368, QStringLiteral("StResCanSysGetCanIDOK")));
        platform::waitTicks(kCheckPauseTicks);
        if (engine_.blockBuffer().bytes()[3] != entry.typeCode())
            return false;
        const std::unique_ptr<images::TIxon200> received =
            protocol::unpackImage(copy->kind(), engine_.blockBuffer());
        if (!received)
            return false;
        const bool equal = copy->IntCompareTo(*received);
        if (!equal) {
            // The start or read-out this check serves is refused: the document stays as it was, and
            // nothing asks to save it.
            errors_ << QStringLiteral("CanID: ") + QString::number(canId);
            copy->CompareToStrings(*received, &errors_);
            return false;
        }
        tables_.SetEEPromData(canId, *copy);
        tables_.SetIxonName(
            canId, withoutTrailingBlanks(foundation::util::fromAnsi(copy->getGeraetebeschreibung())));
        return true;
    }

    // The plain check's protocol of a CRC difference, with the field-wise comparison when the device's
    // image can be read.
    void logDifference(const TIxonEntry& entry, std::uint16_t received, std::uint16_t expected) {
        if (!readCrc16Protocol())
            return;
        showLog();
        logLine(QStringLiteral("--------------------------------------------"));
        logLine(QStringLiteral("CRC-Fehler bei CAN-ID: ") + QString::number(entry.canId()));
        logLine(QStringLiteral("Erwartete CRC: ") + QString::number(expected) +
                QStringLiteral(". Erhaltene CRC: ") + QString::number(received));
        logLine(QStringLiteral("Einlesen des aktuellen E² für den Vergleich..."));
        std::unique_ptr<images::TIxon200> image;
        if (engine_.IxonQueryE2(entry.canId(), entry.typeCode()))
            image = protocol::unpackImage(entry.image()->kind(), engine_.blockBuffer());
        if (!image) {
            logLine(QStringLiteral("   ...erfolglos!"));
            return;
        }
        logLine(QStringLiteral("   ...erfolgreich!"));
        entry.image()->CompareTo(*image);
    }

    void show(const QString& text) {
        if (window_)
            window_->showCentered(text);
    }
    static void showLog() {
        if (onlineServices().showLogWindow)
            onlineServices().showLogWindow();
    }

private:
    TSystemtabelle& tables_;
    QStringList& errors_;
    SharedTransferWindow* window_;
    TTransfer& engine_;
};

}  // namespace

bool TSystemtabelle::IsAllSameCRC(tIxonArray& network, QStringList& errorList, bool destroyWindow,
                                  CheckCounts* counts) {
    CheckCounts met;
    const auto giveCounts = qScopeGuard([&] {
        if (counts)
            *counts = met;
    });
    bool allSame = true;
    ConfigurationCheck check(*this, errorList);
    if (!foundation::settings::GetIntelligentCheck()) {
        for (const EntryPtr& entry : network.entries()) {
            if (!entry->image())
                continue;
            std::uint16_t received = 0;
            std::uint16_t expected = 0;
            const CrcResult crc = check.compareCrc(*entry, true, received, expected);
            // Without the full check a device that gives no CRC answer counts as unchanged.
            const bool same = crc == CrcResult::Same || crc == CrcResult::NoAnswer;
            allSame = allSame && same;
            if (crc == CrcResult::Absent)
                ++met.silent;
            else if (!same)
                ++met.differing;
            if (crc == CrcResult::Differs) {
                check.logDifference(*entry, received, expected);
            } else if (crc == CrcResult::Absent && readCrc16Protocol()) {
                ConfigurationCheck::showLog();
                logLine(QStringLiteral("--------------------------------------------"));
                logLine(GetText(0, QStringLiteral("StResCheckDeviceAbsent")).arg(entry->canId()));
            }
        }
        return allSame;
    }

    SharedTransferWindow* window = onlineServices().window;
    if (window) {
        window->open();
        window->backUpAndClear();
        window->setCaption(GetText(0, QStringLiteral("StResKonfigurationsabgleich")));
        // With nobody on the line every device waits out its queries: the user may give up waiting.
        window->prepareCancelReadout();
    }
    const auto closeWindow = qScopeGuard([&] {
        if (!window)
            return;
        window->restore();
        if (destroyWindow)
            window->destroy();
        else if (!allSame)
            window->hide();
    });
    TTransfer& engine = networkEngine();
    engine.setQueriesEndOnCancel(true);
    const auto endCancel = qScopeGuard([&] {
        engine.setQueriesEndOnCancel(false);
        if (window)
            window->endPrepareCancelReadout();
    });
    // The user watches the box and may cancel it: waiting out silent devices does not lock the program.
    std::optional<foundation::IdleLockHold> idleHold;
    if (window)
        idleHold.emplace();
    try {
        for (const EntryPtr& entry : network.entries()) {
            if (!entry->image() || entry->typeCode() == kTypeCanDisplay ||
                entry->typeCode() == kTypeGroupActuator)
                continue;
            if (engine.readoutCancelled()) {
                allSame = false;
                break;
            }
            check.show(GetText(2091, QStringLiteral("StResCheckCRC")).arg(entry->canId()));
            // A cancel that came while the window showed the device sends it no query: its answer
            // would come after the check and meet the next query on the line.
            if (engine.readoutCancelled()) {
                allSame = false;
                break;
            }
            std::uint16_t received = 0;
            std::uint16_t expected = 0;
            const CrcResult crc = check.compareCrc(*entry, true, received, expected);
            if (engine.readoutCancelled()) {
                allSame = false;
                break;
            }
            // A device that refuses or ignores the CRC query is judged by its image, like one whose
            // CRC differs.
            bool same = crc == CrcResult::Same;
            if (!same)
                same = check.reReadAndCompare(*entry);
            allSame = allSame && same;
            if (!same && crc == CrcResult::Absent) {
                ++met.silent;
                errorList << GetText(0, QStringLiteral("StResCheckDeviceAbsent")).arg(entry->canId());
            } else if (!same) {
                ++met.differing;
            }
        }
        idleHold.reset();
        if (allSame && !network.PruefeAlleCandisplays()) {
            const auto& ask = onlineServices().askYesNo;
            if (ask && ask(GetText(2010, QStringLiteral("StResJoinFilsCnaDisplay"))))
                network.UpdateAllCandisplays(true);
            else
                allSame = false;
        }
    } catch (const std::exception&) {
        // The check never raises: a failure inside it fails the check.
        allSame = false;
    }
    return allSame;
}

// --- channel memories ------------------------------------------------------------------------------

void TSystemtabelle::SpeicherLoeschen(const tIxonArray& network) {
    for (const EntryPtr& entry : network.entries()) {
        const auto& image = entry->image();
        if (!image)
            continue;
        for (int n = 1; n <= image->getChannelCount(); ++n) {
            const images::tIxon200Kanal* channel = image->getKanal(n);
            if (channel && channel->getLoggingModus() != 0 && channel->getSpeicherModus() != 0)
                networkEngine().LoescheKanalSpeicher(entry->canId(), n);
        }
    }
}

bool TSystemtabelle::KanalSpeicherLoeschen(std::int32_t canId, int channel) {
    if (!networkEngine().LoescheKanalSpeicher(canId, channel))
        return false;
    foundation::EventStore* store = foundation::services().eventStore;
    if (!store)
        return true;
    namespace er = foundation::event_record;
    using foundation::util::writeShortString;
    foundation::EventRecordBytes record{};
    foundation::util::putLE<std::int32_t>(record, er::kTime, foundation::time::rlm().GMD());
    QString channelText;
    if (LineList* lines = loggerServices().lineList) {
        if (const DataLine* line = lines->FindALineByDeviceAndChannel(canId, channel))
            channelText = line->getErstelletext(0x3);  // device and channel
    }
    writeShortString(std::span(record).subspan(er::kChannel, 21), channelText);
    foundation::util::putLE<std::uint32_t>(record, er::kValidity, er::kValidityTag);
    record[er::kKind] = kKindUserAction;
    record[er::kAction] = kActionMemoryDeleted;
    writeShortString(std::span(record).subspan(er::kActionUser, 256), foundation::AktiverBenutzer());
    store->Add(record);
    return true;
}

bool TSystemtabelle::LeseKanalDaten(std::int32_t canId, int channel, std::int32_t fromTime) {
    SharedTransferWindow* window = onlineServices().window;
    if (window)
        window->prepareCancelReadout();
    const auto disarm = qScopeGuard([window] {
        if (window)
            window->endPrepareCancelReadout();
    });
    return networkEngine().LeseKanalDaten(canId, channel, fromTime);
}

}  // namespace logger::tables
