// The SMS plug-in's protocol log on a full disk: a line that does not fit leaves nothing of itself,
// and the lines before and after it are whole.

#include "plugins/sms/sms_log.h"

#include "support/full_disk.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using plugins::sms::SmsLog;

TEST(SmsLog, ALineThatDoesNotFitLeavesNoHalfLine) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    SmsLog log(folder.path());
    ASSERT_TRUE(log.OpenProtFile());
    log.WriteInProtFile(QStringLiteral("12:00:00 Verbindung aufgebaut"));
    const qint64 whole = QFile(log.ProtokollName()).size();
    {
        testsupport::FullDisk full(static_cast<rlim_t>(whole + 10));
        ASSERT_TRUE(full.ok());
        log.WriteInProtFile(QStringLiteral("12:00:01 Nachricht an die Zentrale übergeben"));
    }
    log.WriteInProtFile(QStringLiteral("12:00:02 Verbindung abgebaut"));
    log.CloseProtFile();

    QFile file(log.ProtokollName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()),
              QStringLiteral("12:00:00 Verbindung aufgebaut\n12:00:02 Verbindung abgebaut\n"));
}
