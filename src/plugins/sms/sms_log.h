#pragma once
// The protocol log "SMS.LOG" in the program folder: one line per entry, written only while the job's
// make-protocol flag is set. Opened for appending (created when missing), closed after each transfer
// and when the library is unloaded. A line is written whole or not at all. Any thread; one lock
// around the file.

#include <QFile>
#include <QString>

#include <mutex>

namespace plugins::sms {

inline constexpr char kLogName[] = "SMS.LOG";

class SmsLog {
public:
    // folder: the program folder; empty: the host's program folder.
    explicit SmsLog(QString folder = QString());
    ~SmsLog() { CloseProtFile(); }

    QString ProtokollName() const;
    bool OpenProtFile();
    void CloseProtFile();
    void WriteInProtFile(const QString& line);
    // Deletes the log (a failure is ignored) and leaves an empty file.
    void EraseProtFile();
    // Closes the log and answers its name, for a viewer.
    QString GetProtFileForView();

private:
    QString folder_;
    std::mutex lock_;
    QFile file_;
};

}  // namespace plugins::sms
