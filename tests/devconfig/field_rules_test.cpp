// The checks of the general page's fields and of the image's text fields.

#include "devconfig/field_rules.h"

#include <gtest/gtest.h>

namespace devconfig {
namespace {

TEST(FieldRules, GeneralPageInputs) {
    struct Case {
        const char* field;
        const char* text;
        bool accepted;
    };
    // The inputs sit on both sides of each bound: 9999 and 10000 for the pin, 250 and 251 for the
    // group. The interval accepts 0 besides 10 to 60, so 5 fails. A phone number may end in a
    // blank, but a blank inside it or a plus sign is refused.
    const Case cases[] = {
        {"pin", "0", true},        {"pin", "9999", true},    {"pin", "10000", false},
        {"pin", "12a", false},     {"pin", "", false},       {"interval", "0", true},
        {"interval", "5", false},  {"interval", "10", true}, {"interval", "60", true},
        {"interval", "61", false}, {"phone", "0123 ", true}, {"phone", "01 23", false},
        {"phone", "", true},       {"phone", "+49", false},  {"group", "250", true},
        {"group", "251", false},   {"group", "0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.text);
        const QString text = QString::fromLatin1(c.text);
        const std::string field = c.field;
        bool accepted = false;
        // The last branch takes every other name, so a new field needs its own branch before it.
        if (field == "pin")
            accepted = checkPin(text).has_value();
        else if (field == "interval")
            accepted = checkQueryInterval(text).has_value();
        else if (field == "phone")
            accepted = checkPhoneNumber(text).has_value();
        else
            accepted = checkAlarmGroup(text).has_value();
        EXPECT_EQ(accepted, c.accepted);
    }
    EXPECT_EQ(*checkPhoneNumber(QStringLiteral("0123  ")), QByteArray("0123            "));
}

TEST(FieldRules, ImageTextsArePaddedAndRefuseWhatTheCodePageCannotHold) {
    EXPECT_EQ(*imageText(QStringLiteral("Ofen  "), 8), QByteArray("Ofen    "));
    // The ten characters are filled to twelve. The umlaut and the euro sign each become a single
    // byte, 0xFC and 0x80 as in Windows-1252.
    EXPECT_EQ(*imageText(QStringLiteral("Kühlraum €"), 12), QByteArray("K\xFChlraum \x80  "));
    EXPECT_EQ(*imageText(QStringLiteral("Wo?"), 4), QByteArray("Wo? "));  // a real question mark stays
    // Both texts are far shorter than 40, so only their characters can cause the refusal.
    EXPECT_FALSE(imageText(QStringLiteral("Widerstand Ω"), 40));
    EXPECT_FALSE(imageText(QStringLiteral("日本"), 40));
}

}  // namespace
}  // namespace devconfig
