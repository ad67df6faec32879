#pragma once
// A fresh, empty program folder for each test: VRG_PROGRAM_DIR points at a temporary folder.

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
    }
    void TearDown() override { qunsetenv("VRG_PROGRAM_DIR"); }

    QString folder() const { return dir_.path() + QLatin1Char('/'); }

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
};
