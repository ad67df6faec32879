// The demo's own sensor table as the channel configuration offers it: each demo sensor on the odd and
// the even channels of both logger kinds, taken alone (no partner sensor set on the channel beside).
#include "demo_tables.h"
#include "devconfig/sensor_rules.h"
#include "logger/images/sensor_list.h"
#include "support/test_paths_qt.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(DemoSensors, EverySensorOfTheDemoIsOfferedOnEveryChannelAndTakenAlone) {
    QFile fixture(testpaths::qSource("/data/demo/network.json"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QJsonObject demo = QJsonDocument::fromJson(fixture.readAll()).object();
    QTemporaryDir folder;
    QString error;
    ASSERT_TRUE(demodoc::writeDemoTables(demo, folder.path(), &error)) << error.toStdString();
    const logger::images::tIxonSensoren list(QDir(folder.path()).filePath(QStringLiteral("DefSens.Dat")));
    ASSERT_EQ(list.getMaxSensoren(), 3);

    for (int index = 0; index < list.getMaxSensoren(); ++index) {
        for (const int kind : {0, 1}) {
            for (const int channel : {1, 2, 3}) {
                SCOPED_TRACE(testing::Message()
                             << "sensor " << index << ", kind " << kind << ", channel " << channel);
                const auto offered = devconfig::FillCbSens(list, kind, channel, false);
                EXPECT_TRUE(
                    std::any_of(offered.begin(), offered.end(),
                                [index](const devconfig::SensorChoice& c) { return c.index == index; }));
                const auto assigned = devconfig::sensorAssignments(list, index, channel);
                ASSERT_EQ(assigned.size(), 1u);
                EXPECT_EQ(assigned.front().channel, channel);
            }
        }
    }
}

}  // namespace
