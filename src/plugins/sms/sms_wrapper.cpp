/*
 * Keeps the job's settings in the registry, picks the provider for the receiver and runs one send
 * at a time. Construction fills in missing defaults, then reads the settings and looks up the
 * provider; the lookup needs receiver and message, so it follows every reload. Start repeats the
 * lookup, takes the mutex and hands the provider's values to a TMainForm, which reports its end
 * through SMSFinished. The outcome comes from the form, the cause from lastCause_.
 */
#include "plugins/sms/sms_wrapper.h"

#include "plugins/sms/sms_tables.h"
#include "plugins/sms/sms_transfer.h"

namespace plugins::sms {
namespace {

QString key(const char* sub = nullptr) {
    return sub == nullptr ? QLatin1String(kSmsKey) : QLatin1String(kSmsKey) + u'\\' + QLatin1String(sub);
}

QString providerKey(const QString& name) {
    return key("Provider") + u'\\' + name;
}

}  // namespace

// Line breaks go first, so that the blanks they leave are paired too: "a", blank, CR LF, "b"
// becomes "a  b" and then "a b". Three blanks become two, as the result is not scanned again.
QString normalisedMessage(const QString& text) {
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    return out.replace(QStringLiteral("  "), QStringLiteral(" "));
}

bool isPhoneNumber(const QString& number) {
    if (number.isEmpty()) {
        return false;
    }
    for (qsizetype i = 0; i < number.size(); ++i) {
        const QChar c = number[i];
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        // A "+" counts in first place and with something after it, so "+" alone is refused. The
        // range check also refuses digits of other scripts.
        if (!digit && !(i == 0 && c == QLatin1Char('+') && number.size() > 1)) {
            return false;
        }
    }
    return true;
}

// Drops everything else, a leading "+" included: "+49 (0)1" gives "4901".
QByteArray digitsOnly(const QString& text) {
    QByteArray out;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            out += static_cast<char>(c.unicode());
        }
    }
    return out;
}

// The order matters: the default keys and prefix groups must exist before readProviderInfo
// searches them.
TSMSWrapper::TSMSWrapper(const platform::TickClock& clock, common::PluginRegistry registry, QString logFolder)
    : clock_(clock), registry_(std::move(registry)), log_(std::move(logFolder)) {
    library_.load();
    if (registry_.readDword(key(), QStringLiteral("Set"), 0) == 0) {
        CreateStandardKeys();
    }
    Create_0151_0152_SMSPrefixe();
    Create_0160_usw_Prefixe();
    readSettings();
    readProviderInfo();
    mutex_ = std::make_unique<common::TGenericMutex>(QLatin1String(common::kIsdnMutexName));
}

TSMSWrapper::~TSMSWrapper() {
    mutex_.reset();
    writeSettings();
    log_.CloseProtFile();
}

// Each prefix is a value name below "Prefix" whose text names the provider's key: 0172 leads to
// "D2" and on to "Provider\D2".
void TSMSWrapper::CreateStandardKeys() {
    struct Provider {
        const char* name;
        const char* protocol;
        bool tableB;
        QStringList prefixes;
    };
    const Provider providers[] = {
        {"D1", "TAP", false, {"0170", "0171", "0175"}},
        {"D2", "UCP", true, {"0172", "0173", "0174"}},
        {"EPlus", "TAP", false, {"0177", "0163"}},
        {"Viag", "TAP", false, {"0179"}},
    };
    for (const Provider& p : providers) {
        const QString name = QLatin1String(p.name);
        for (const QString& prefix : p.prefixes) {
            registry_.writeString(key("Prefix"), prefix, name);
        }
        // The SMS-centre number is the operator's to supply.
        registry_.writeString(providerKey(name), QStringLiteral("Phone"), QString());
        registry_.writeString(providerKey(name), QStringLiteral("Protocol"), QLatin1String(p.protocol));
        registry_.writeDword(providerKey(name), QStringLiteral("MaxMsg"), 160);
        registry_.writeBinary(providerKey(name), QStringLiteral("XlateTable"),
                              p.tableB ? translationTableB() : translationTableA());
    }
    // Written last, so a run that was broken off is repeated at the next construction.
    registry_.writeDword(key(), QStringLiteral("Set"), 1);
}

// Runs whatever "Set" says. The test looks at 0151 alone: when it has a text, 0152 is left as it
// is too.
void TSMSWrapper::Create_0151_0152_SMSPrefixe() {
    if (registry_.readString(key("Prefix"), QStringLiteral("0151"), QString()).isEmpty()) {
        registry_.writeString(key("Prefix"), QStringLiteral("0151"), QStringLiteral("D1"));
        registry_.writeString(key("Prefix"), QStringLiteral("0152"), QStringLiteral("D2"));
    }
}

// 0160 stands for its whole group in the same way; when it is empty, all four entries are written
// over.
void TSMSWrapper::Create_0160_usw_Prefixe() {
    if (registry_.readString(key("Prefix"), QStringLiteral("0160"), QString()).isEmpty()) {
        registry_.writeString(key("Prefix"), QStringLiteral("0160"), QStringLiteral("D1"));
        registry_.writeString(key("Prefix"), QStringLiteral("0162"), QStringLiteral("D2"));
        registry_.writeString(key("Prefix"), QStringLiteral("0178"), QStringLiteral("EPlus"));
        registry_.writeString(key("Prefix"), QStringLiteral("0176"), QStringLiteral("Viag"));
    }
}

void TSMSWrapper::readSettings() {
    receiver_ = registry_.readString(key(), QStringLiteral("Receiver"), QString());
    message_ = registry_.readString(key(), QStringLiteral("Msg"), QString());
    enabled_ = registry_.readDword(key(), QStringLiteral("Enabled"), 0) != 0;
    makeProtocol_ = registry_.readDword(key(), QStringLiteral("MakeProtocol"), 0) != 0;
    anlage_ = registry_.readDword(key(), QStringLiteral("Anlage"), 0) != 0;
    dialPrefix_ = registry_.readString(key(), QStringLiteral("DialPrefix"), QStringLiteral("0"));
    originator_ = registry_.readString(key(), QStringLiteral("Originator"), QString());
}

// Each write stands before "&& ok", so it runs even after an earlier one failed. The originator is
// not written, which leaves the stored value alone.
bool TSMSWrapper::writeSettings() {
    bool ok = registry_.writeString(key(), QStringLiteral("Receiver"), receiver_);
    ok = registry_.writeString(key(), QStringLiteral("Msg"), message_) && ok;
    ok = registry_.writeDword(key(), QStringLiteral("Enabled"), enabled_ ? 1 : 0) && ok;
    ok = registry_.writeDword(key(), QStringLiteral("MakeProtocol"), makeProtocol_ ? 1 : 0) && ok;
    ok = registry_.writeDword(key(), QStringLiteral("Anlage"), anlage_ ? 1 : 0) && ok;
    ok = registry_.writeString(key(), QStringLiteral("DialPrefix"), dialPrefix_) && ok;
    return ok;
}

void TSMSWrapper::reloadSettings() {
    ready_ = false;
    readSettings();
    readProviderInfo();
}

// ready_ falls first, so each early return leaves the job not ready, though phone_, table_ and the
// rest keep the values of the last lookup.
void TSMSWrapper::readProviderInfo() {
    ready_ = false;
    // Four characters select the provider and at least one must follow. They are taken as typed: a
    // number starting "+491" needs a "Prefix" entry of that name.
    if (receiver_.size() <= 4 || message_.isEmpty() || !isPhoneNumber(receiver_)) {
        return;
    }
    const QString provider = registry_.readString(key("Prefix"), receiver_.left(4), QString());
    if (provider.isEmpty()) {
        return;
    }
    const QString pk = providerKey(provider);
    phone_ = registry_.readString(pk, QStringLiteral("Phone"), QString());
    // A table of another size than one byte per character code is damaged: a longer one is not cut to
    // fit, it makes the provider unusable like a shorter one.
    table_ = registry_.readBinary(pk, QStringLiteral("XlateTable"), QByteArray());
    // Any text but "UCP", a missing one included, means TAP.
    protocol_ = registry_.readString(pk, QStringLiteral("Protocol"), QString()) == QLatin1String("UCP")
                    ? SmsProtocol::Ucp
                    : SmsProtocol::Tap;
    maxMsg_ = registry_.readDword(pk, QStringLiteral("MaxMsg"), 0);
    // Only UCP needs an originator that is a phone number.
    const bool originatorOk = protocol_ == SmsProtocol::Tap || isPhoneNumber(originator_);
    ready_ = !digitsOnly(phone_).isEmpty() && table_.size() == 256 && maxMsg_ != 0 && originatorOk;
}

void TSMSWrapper::SMSFinished(std::uint16_t cause) {
    finished_ = true;
    // 255 says that there was no connection, so it is not kept as an ISDN cause; lastCause_ then
    // stays at the 0 set by Start.
    if (cause != kCauseNoConnection) {
        lastCause_ = cause;
    }
}

QString TSMSWrapper::resultText() const {
    const QString cause = getISDNCauseMSG(lastCause_);
    return cause.isEmpty() ? receiver_ : receiver_ + u' ' + cause;
}

// Blocks until the send is over: first for the mutex without limit, then for up to two periods of
// kTransferSeconds.
bool TSMSWrapper::Start() {
    readProviderInfo();
    if (!ready_) {
        return false;
    }
    lastCause_ = 0;
    mutex_->Get(common::kWaitForever);
    // Declared before the form and so destroyed after it: the CAPI application is released while
    // the mutex is still held, on every return path.
    struct Release {
        common::TGenericMutex& m;
        ~Release() { m.Release(); }
    } release{*mutex_};
    TMainForm form(library_, clock_);
    finished_ = false;
    // Set before form.Start, which can already finish the transfer and call it.
    form.OnFinished = [this](std::uint16_t cause) { SMSFinished(cause); };
    if (!form.registered()) {
        return false;
    }
    // Prefix "0" and phone "12-34" are dialled as "01234".
    const QByteArray dial = anlage_ ? digitsOnly(dialPrefix_) + digitsOnly(phone_) : digitsOnly(phone_);
    const bool started = form.Start(QByteArray(), receiver_.toLatin1(), message_, dial, protocol_, table_,
                                    makeProtocol_ ? &log_ : nullptr, originator_.toLatin1());
    if (!started) {
        return false;
    }
    form.wmFinalInit();
    const platform::TickTimer first(clock_, platform::secondsToTicks(kTransferSeconds));
    form.Process(first);
    // Time is up with the call still open. The clearing needs its own period, because its replies
    // are handled inside Process.
    if (!finished_) {
        finished_ = false;
        const platform::TickTimer second(clock_, platform::secondsToTicks(kTransferSeconds));
        form.ForceDisconnect();
        form.Process(second);
    }
    // Taken from the dialogue, so a message that got through counts even when the clearing had to
    // be forced.
    return form.success();
}

}  // namespace plugins::sms
