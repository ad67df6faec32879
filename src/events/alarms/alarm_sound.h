#pragma once
// The alarm sound: the wave file played in an endless loop while alarms are active. The program's
// player is aplay (alsa-utils), started again each time it ends; one looping file needs no sound
// library. Without player, file or sound device nothing plays and nothing is reported, and there is
// no fall-back to another sound.

#include <QObject>
#include <QString>

class QProcess;

namespace events::alarms {

class AlarmSound {
public:
    virtual ~AlarmSound() = default;
    // Starts playing the file in a loop (a file playing already is left as it is).
    virtual void start(const QString& waveFile) = 0;
    virtual void stop() = 0;
};

class AplaySound : public QObject, public AlarmSound {
    Q_OBJECT
public:
    // program: the player, started with "-q" and the file.
    explicit AplaySound(QString program = QStringLiteral("aplay"), QObject* parent = nullptr);
    ~AplaySound() override;

    void start(const QString& waveFile) override;
    void stop() override;
    bool playing() const { return looping_; }

private:
    void play();
    void ended(QProcess* process, bool cleanEnd);
    void release();

    QString program_;
    QString file_;
    bool looping_ = false;
    QProcess* process_ = nullptr;
    qint64 startedMs_ = 0;
};

}  // namespace events::alarms
