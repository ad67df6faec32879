// The devices of a logger network: adding, naming, storing images, deleting.

#include "logger/images/can_display.h"
#include "logger/images/image_factory.h"
#include "logger/tables/ixon_array.h"

#include <gtest/gtest.h>

namespace logger::tables {
namespace {

TEST(NetworkEntries, AddingKeepsIdentifierOrderAndRefusesAKnownIdentifier) {
    tIxonArray network;
    int updates = 0;
    network.SetUpdateEvent(1, [&](tIxonBasis&) { ++updates; });
    EXPECT_EQ(network.addCanID(20, 1), 0);
    EXPECT_EQ(network.addCanID(5, 10), 0);
    EXPECT_EQ(network.addCanID(9, 30), 1);
    EXPECT_EQ(network.addCanID(9, 1), -1);  // present: nothing changes
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(network.GetCount(), 3);
    EXPECT_EQ(network.GetCanID(0), 5);
    EXPECT_EQ(network.GetCanID(2), 20);
    EXPECT_EQ(network.GetIxonTyp(1), 30);
    EXPECT_EQ(network.GetCanID(3), -1);
    EXPECT_EQ(network.GetIxonTyp(-1), 0);
    EXPECT_FALSE(network.GetNTS());  // adding leaves the change flag to the system tables
}

TEST(NetworkEntries, ACentralActuatorIsNamedAndHasNoImage) {
    tIxonArray network;
    network.addCanID(17, 6);
    const EntryPtr e = network.ReturnIxonEntry(17);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->name(), "Zentralaktor (ID: 17)");
    EXPECT_FALSE(e->hasImage());
    EXPECT_EQ(e->image(), nullptr);
}

TEST(NetworkEntries, NamesForLists) {
    tIxonArray network;
    network.addCanID(5, 10);
    auto image = images::createImageForTypeCode(10);
    image->SetIxonTyp(10);  // the suffix names the image's type byte
    network.SetEEPromData(5, *image);
    EXPECT_EQ(network.GetIxonName(5, true), "IXON 208 ID: 5");
    network.SetIxonName(5, "Hall");
    EXPECT_EQ(network.GetIxonName(5, true), "Hall (IXON 208 ID: 5)");
    EXPECT_EQ(network.GetIxonName(5, false), "Hall");
    EXPECT_EQ(network.GetIxonName(6, true), "NAN");
    network.addCanID(8, 1);
    network.SetIxonName(8, "Ohne Bild");
    EXPECT_EQ(network.GetIxonName(8, true), "Ohne Bild");
    EXPECT_EQ(network.FillStringList(), (QStringList{"Hall (IXON 208 ID: 5)", "Ohne Bild"}));
    network.SetIxonName(8, QString(60, 'x'));
    EXPECT_EQ(network.GetIxonBeschreibung(8).size(), 40);
}

// A stored image is a new copy: what a reader held before stays as it was, the pump flag stays the
// device's, and the entry's type code follows the kind of the stored image.
TEST(NetworkEntries, StoringAnImageReplacesItWithACopy) {
    tIxonArray network;
    network.addCanID(5, 1);
    auto first = images::createImageForTypeCode(1);
    first->getKanal(1)->setSpeicherModus(1);
    network.SetEEPromData(5, *first);
    EXPECT_TRUE(network.GetNTS());
    const auto held = network.getEEPromData(5);
    ASSERT_TRUE(held);
    EXPECT_NE(held.get(), first.get());
    held->SetPumpeIstAn(false);

    first->getKanal(1)->setSpeicherModus(7);
    network.SetEEPromData(5, *first);
    EXPECT_EQ(held->getKanal(1)->getSpeicherModus(), 1);
    EXPECT_EQ(network.getEEPromData(5)->getKanal(1)->getSpeicherModus(), 7);
    EXPECT_FALSE(network.getEEPromData(5)->GetPumpeIstAn());

    network.SetEEPromData(5, *images::createImage(images::ImageKind::Ixon208));
    EXPECT_EQ(network.getEEPromData(5)->kind(), images::ImageKind::Ixon208);
    EXPECT_EQ(network.GetIxonTyp(0), 10);
    network.SetEEPromData(99, *first);  // absent: nothing
    EXPECT_EQ(network.GetCount(), 1);
}

TEST(NetworkEntries, DeletingAndDroppingDevicesWithoutImage) {
    tIxonArray network;
    network.addCanID(1, 1);
    network.addCanID(2, 1);
    network.addCanID(3, 6);
    network.SetEEPromData(2, *images::createImageForTypeCode(1));
    network.DeleteAllIxonWithoutEEprom();  // device 1 needs an image and has none
    EXPECT_EQ(network.FindCanID(1), -1);
    EXPECT_EQ(network.GetCount(), 2);
    network.SetNTS(false);
    network.deleteWithCanID(2);
    EXPECT_TRUE(network.GetNTS());
    EXPECT_EQ(network.GetCount(), 1);
    network.Delete(7);  // outside: nothing
    EXPECT_EQ(network.GetCount(), 1);
}

TEST(NetworkEntries, ConnectionSettingsMarkChangesOnlyWhenTheyChange) {
    tIxonArray network;
    network.SetPhoneEntry("");
    network.SetUseTCPIPEntry(false);
    EXPECT_FALSE(network.GetNTS());
    network.SetIpEntry("host,8000");
    EXPECT_TRUE(network.GetNTS());
    EXPECT_EQ(network.connectionHandle(), -1);
}

}  // namespace
}  // namespace logger::tables
