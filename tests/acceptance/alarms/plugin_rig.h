#pragma once
// What the alarm program adds to the demo's program folder: the alarm plug-ins libisdn.so and
// libsms.so in its "Plugin" folder with the probe beside the program, the simulated ISDN controller
// (tools/capisim's daemon) with a voice line and an SMS centre behind it, and the plug-ins' settings
// as an installation leaves them, in a configuration folder of this run only (so the user's own is
// never touched). Made after the demo's folder and before the program starts.

#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>

namespace acceptance {

// What the plug-ins are set up with.
inline constexpr char kVoiceNumber[] = "0711 1234567";   // as typed in the number list
inline constexpr char kVoiceDialled[] = "07111234567";   // as dialled
inline constexpr char kSmsReceiver[] = "01711234567";    // D1's prefix: the TAP centre
inline constexpr char kSmsCentre[] = "0301111";          // D1's SMS centre
inline constexpr char kSmsText[] = "Grenzwert überschritten: Kühlraum";

class PlugInRig {
public:
    explicit PlugInRig(const QString& programFolder);
    ~PlugInRig();
    bool ready() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }

    // The controller's log, one object per line; the lines of one event ("dial", "centre", ...).
    QList<QJsonObject> log() const;
    QList<QJsonObject> events(const QString& event) const;
    // Every byte the voice line received on its B channel.
    QByteArray heardOnTheVoiceLine() const;
    // The announcement's 16-bit samples, as the wave file holds them.
    const QList<qint16>& announcement() const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
    QString error_;
};

PlugInRig& plugInRig();

}  // namespace acceptance
