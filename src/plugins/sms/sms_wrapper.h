#pragma once
// The SMS alarm job: sends the configured message to the configured mobile number through the SMS
// centre of the receiver's network, found by the first four digits of the number ("Prefix" ->
// provider -> "Phone", "Protocol", "MaxMsg", "XlateTable"). Settings below "...\ZIV-Plugins\SMS".
//
// The SMS-centre numbers and the UCP originator are settings the operator supplies; they are shipped
// empty, and a provider without them is not ready. Outside input is checked: the receiver must be
// digits with an optional leading "+", a dialled number keeps its digits only (prefix included).
//
// A send: provider lookup -> mutex (the whole send) -> transfer (TMainForm) -> finished or 90 s ->
// forced clearing -> finished or 90 s -> result. The last ISDN cause is reset at every start, so a
// send that never reaches a clearing does not report the previous send's cause.

#include "platform/tick_clock.h"
#include "plugins/common/capi_library.h"
#include "plugins/common/generic_mutex.h"
#include "plugins/common/plugin_registry.h"
#include "plugins/sms/sms_dialogue.h"
#include "plugins/sms/sms_log.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <memory>

namespace plugins::sms {

inline constexpr char kSmsKey[] = "Software\\Varnel\\FM\\ZIV-Plugins\\SMS";
inline constexpr int kTransferSeconds = 90;

// CR LF -> one blank; then, in one pass from the left, every pair of blanks -> one blank.
QString normalisedMessage(const QString& text);
// Digits with an optional leading "+".
bool isPhoneNumber(const QString& number);
QByteArray digitsOnly(const QString& text);

class TSMSWrapper {
public:
    // Writes the default provider keys once, adds the 0151 and 0160 groups, reads the settings, looks
    // the provider up and creates the mutex. library: an already chosen CAPI library (tests); none:
    // the plug-ins' own choice.
    explicit TSMSWrapper(const platform::TickClock& clock = platform::tickClock(),
                         common::PluginRegistry registry = common::PluginRegistry(),
                         QString logFolder = QString());
    ~TSMSWrapper();
    TSMSWrapper(const TSMSWrapper&) = delete;
    TSMSWrapper& operator=(const TSMSWrapper&) = delete;

    bool Start();
    void readSettings();
    bool writeSettings();
    void reloadSettings();
    void readProviderInfo();

    void SetMSGString(const QString& text) { message_ = normalisedMessage(text); }
    QString getMSGString() const { return message_; }
    void setSendTo(const QString& number) { receiver_ = number; }
    QString getSendTo() const { return receiver_; }
    void SetEnabled(bool v) { enabled_ = v; }
    bool Enabled() const { return enabled_; }
    void SetMakeProtokoll(bool v) { makeProtocol_ = v; }
    bool MakeProtokoll() const { return makeProtocol_; }
    void SetAnlage(bool v) { anlage_ = v; }
    bool Anlage() const { return anlage_; }
    void SetDialPrefix(const QString& v) { dialPrefix_ = v; }
    QString DialPrefix() const { return dialPrefix_; }
    bool GetReadyToSend() const { return ready_; }

    bool capiReady() const { return library_.loaded(); }
    // Ready for NotifyIsInit: enabled, CAPI loaded, a provider found.
    bool isInit() const { return enabled_ && capiReady() && ready_; }
    std::uint16_t lastCause() const { return lastCause_; }
    // The text for the host: receiver, then a blank and the cause text when there is one.
    QString resultText() const;

    // The selected provider (after readProviderInfo).
    QString providerPhone() const { return phone_; }
    SmsProtocol providerProtocol() const { return protocol_; }
    const QByteArray& providerTable() const { return table_; }

    SmsLog& log() { return log_; }
    const common::PluginRegistry& registry() const { return registry_; }

private:
    void CreateStandardKeys();
    void Create_0151_0152_SMSPrefixe();
    void Create_0160_usw_Prefixe();
    void SMSFinished(std::uint16_t cause);

    const platform::TickClock& clock_;
    common::PluginRegistry registry_;
    SmsLog log_;
    common::CapiLibrary library_;
    std::unique_ptr<common::TGenericMutex> mutex_;
    QString message_, receiver_, dialPrefix_ = QStringLiteral("0"), originator_;
    bool enabled_ = false, makeProtocol_ = false, anlage_ = false, ready_ = false;
    QString phone_;
    QByteArray table_;
    SmsProtocol protocol_ = SmsProtocol::Tap;
    std::uint32_t maxMsg_ = 0;
    bool finished_ = false;
    std::uint16_t lastCause_ = 0;
};

}  // namespace plugins::sms
