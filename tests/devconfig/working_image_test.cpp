// The working image: a private copy of the stored image, change tracking by bytes, the device name
// and copying another device's configuration.

#include "devconfig/working_image.h"
#include "devconfig_fixture_support.h"

#include <gtest/gtest.h>

namespace devconfig {
namespace {

using namespace devconfig::fixture;

TEST(WorkingImage, IsAPrivateCopyWhoseChangesCountByBytes) {
    NetworkFixture net;
    net.addDevice(*deviceImage(1, 61, 5), QStringLiteral("Ofen"));
    WorkingImage w(net.tables);
    w.load(5);
    EXPECT_EQ(w.image().getMIxonTyp(), 0);
    EXPECT_EQ(w.channelCount(), 2);
    EXPECT_TRUE(w.NewEEProm());
    // Different addresses show that the working image owns its bytes and does not point into the
    // stored ones.
    EXPECT_NE(w.image().getEEPromData().data(), net.tables.getEEPromData(5)->getEEPromData().data());

    w.image().SetPin(1234);
    // Sets the flag by hand. CheckIfChanged then decides again from the bytes, so the flag can
    // also be taken back.
    w.setKonfigChanged();
    EXPECT_NE(net.tables.getEEPromData(5)->getPin(), 1234);  // the stored image stays as it was
    w.CheckIfChanged();
    EXPECT_TRUE(w.configChanged());
    // The PIN of the fixture's image is 0, so the bytes equal the stored ones again and the flag
    // drops.
    w.image().SetPin(0);  // edited back
    w.CheckIfChanged();
    EXPECT_FALSE(w.configChanged());

    // The name goes to the system table only when it differs.
    EXPECT_FALSE(w.storeName(QStringLiteral("Ofen")));
    EXPECT_TRUE(w.storeName(QStringLiteral("Ofen 2")));
    EXPECT_EQ(net.tables.GetIxonName(5, false), QStringLiteral("Ofen 2"));
}

TEST(WorkingImage, OperatingModeIsFixedForTypesTwoAndFour) {
    NetworkFixture net;
    // The type serves as the CAN id too, so load(type) below fetches the device of that type.
    for (std::uint8_t type : {1, 2, 3, 4})
        net.addDevice(*deviceImage(type, 61, type), QStringLiteral("G%1").arg(type));
    WorkingImage w(net.tables);
    for (std::uint8_t type : {1, 2, 3, 4}) {
        w.load(type);
        EXPECT_EQ(w.operatingModeEditable(), type == 1 || type == 3) << int(type);
    }
}

TEST(WorkingImage, CopyKeepsTheIdentityOfTheTargetAndRefusesOtherKinds) {
    NetworkFixture net;
    // Each identity field gets a value of its own, so a field taken from the source or mixed up
    // with another shows in the checks at the end.
    auto target = deviceImage(2, 61, 5);
    target->SetIxonMasterKennung(3);
    target->SetLfdNr(111);
    target->SetMonatJahr(305);
    target->SetProjektnummer(42);
    target->SetStueckliste(4);
    target->SetSchaltplan(5);
    target->Sethw_version(6);
    target->SetE2Version(8);
    net.addDevice(*target, QStringLiteral("Ziel"));
    // Type, software version and CAN id all differ from the target's, yet this copy is allowed.
    auto source = deviceImage(3, 70, 9);
    source->SetLfdNr(999);
    source->SetPin(4321);
    source->SetGeraetebeschreibung("Quelle");
    WorkingImage w(net.tables);
    w.load(5);
    const auto before = w.image().getEEPromData();
    // Copied into a vector, so the old bytes stay available for comparison whatever happens to the
    // image.
    const std::vector<std::uint8_t> original(before.begin(), before.end());

    EXPECT_FALSE(w.copyConfiguration(*deviceImage(10, 31, 9)));
    EXPECT_FALSE(w.configChanged());
    // A refused copy must leave the image untouched, not half overwritten.
    EXPECT_TRUE(std::equal(original.begin(), original.end(), w.image().getEEPromData().begin()));

    ASSERT_TRUE(w.copyConfiguration(*source));
    EXPECT_TRUE(w.configChanged());
    const TIxon200& i = w.image();
    // The PIN and the description come from the source; the fields checked after them stay those
    // of the target.
    EXPECT_EQ(i.getPin(), 4321);
    EXPECT_EQ(i.getGeraetebeschreibung().left(6), QByteArray("Quelle"));
    EXPECT_EQ(i.getkennung(), 5);
    EXPECT_EQ(i.getIxonMasterKennung(), 3);
    EXPECT_EQ(i.GetIxonTyp(), 2);
    EXPECT_EQ(i.getLfdNr(), 111);
    EXPECT_EQ(i.getMonatJahr(), 305);
    EXPECT_EQ(i.getProjektnummer(), 42);
    EXPECT_EQ(i.getStueckliste(), 4);
    EXPECT_EQ(i.getSchaltplan(), 5);
    EXPECT_EQ(i.gethw_version(), 6);
    EXPECT_EQ(i.getsw_version(), 61);
    EXPECT_EQ(i.getE2Version(), 8);
}

}  // namespace
}  // namespace devconfig
