#pragma once
// A fresh, empty program folder for each test: VRG_PROGRAM_DIR points at a temporary folder. Saving
// marked failing by the test's writes in it ends with the folder, so that the next test in the same
// process hears of its own first failure.

#include "foundation/settings/ini.h"
#include "support/failing_saves_left.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class ProgramDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        qputenv("VRG_PROGRAM_DIR", QFile::encodeName(dir_.path()));
        savingFailedBefore_ = foundation::util::savingFails();
    }
    void TearDown() override {
        testsupport::endFailingSavesOfTheTest(savingFailedBefore_);
        qunsetenv("VRG_PROGRAM_DIR");
    }

    QString folder() const { return dir_.path() + QLatin1Char('/'); }

    // The program made in this folder runs without user accounts (their option is on by default):
    // for tests of what an open system with an administrator does.
    static void withoutUserAccounts() {
        foundation::settings::WriteIniBoolean(QStringLiteral("Variant"), QStringLiteral("isTalvenor50Anpassung"),
                                              false);
    }

    static void writeFile(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    static QByteArray readFile(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QTemporaryDir dir_;
    bool savingFailedBefore_ = false;
};
