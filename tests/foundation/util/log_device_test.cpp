/*
 * Feeds text to a log device and checks which lines reach the callback given to Assign. The
 * fixture collects these lines in a list, so each test compares what came out after a write, a
 * flush or a close. Text without a line end waits in the device's buffer until one of these pushes
 * it out.
 */
#include "foundation/util/log_device.h"

#include <QStringList>

#include <gtest/gtest.h>

using foundation::util::TLogDevice;

namespace {

class LogDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        device_.Assign([this](const QString& line) { lines_ << line; });
    }
    TLogDevice device_;
    QStringList lines_;
};

}  // namespace

TEST_F(LogDeviceTest, LinesGoOutAtLineWritesAndFlushes) {
    device_.Write(QStringLiteral("a\nb"));
    EXPECT_TRUE(lines_.isEmpty()) << "buffered until the flush";
    device_.Flush();
    EXPECT_EQ(lines_, QStringList({"a", "b"}));

    lines_.clear();
    device_.WriteLn(QStringLiteral("Kanal 1: CRC stimmt"));
    device_.Write(QStringLiteral("ohne Zeilenende"));
    device_.Flush();
    EXPECT_EQ(lines_, QStringList({"Kanal 1: CRC stimmt", "ohne Zeilenende"}));

    lines_.clear();
    // CR and LF both separate, in either order, so "\r\n\r\n" yields only empty pieces between x
    // and y.
    device_.Write(QStringLiteral("x\r\n\r\ny\n\rz\r"));
    device_.Flush();
    EXPECT_EQ(lines_, QStringList({"x", "y", "z"})) << "empty pieces between separators are left out";
    // The first flush emptied the buffer, so a second one adds no line.
    device_.Flush();
    EXPECT_EQ(lines_.size(), 3);
}

TEST_F(LogDeviceTest, ALineLongerThanTheBufferArrivesInPieces) {
    const QString longLine(300, QLatin1Char('x'));
    device_.WriteLn(longLine);
    // Two full pieces leave 300 - 2 * kBufferSize characters for the third.
    ASSERT_EQ(lines_.size(), 3);
    EXPECT_EQ(lines_[0].size(), TLogDevice::kBufferSize);
    EXPECT_EQ(lines_[1].size(), TLogDevice::kBufferSize);
    EXPECT_EQ(lines_.join(QString()), longLine);
}

TEST_F(LogDeviceTest, ClosedDeviceDropsTheText) {
    device_.Write(QStringLiteral("noch offen"));
    // Close sends out the buffered text before the device stops taking more.
    device_.Close();
    EXPECT_EQ(lines_, QStringList({"noch offen"}));
    EXPECT_FALSE(device_.isOpen());
    device_.WriteLn(QStringLiteral("verloren"));
    EXPECT_EQ(lines_.size(), 1);
}
