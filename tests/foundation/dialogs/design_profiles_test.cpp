/*
 * Checks that a TProgramChanger keeps the profile name and client it is given, while the client's
 * own values stay as they were.
 */
#include "foundation/dialogs/design_profiles.h"

#include <gtest/gtest.h>

namespace foundation::dialogs {
namespace {

TEST(DesignProfiles, TheRunningProgramKeepsTheStoredPropertiesAndChangesNothing) {
    TChangeClient client;
    client.Files[0] = QStringLiteral("pic2.bmp");
    TProgramChanger changer;
    changer.SetChangeClient(&client);
    changer.SetProgramProfile(QStringLiteral("Corvada"));
    EXPECT_EQ(changer.ProgramProfile(), QStringLiteral("Corvada"));
    EXPECT_EQ(changer.ChangeClient(), &client);
    EXPECT_EQ(client.Files[0], QStringLiteral("pic2.bmp"));
    // ColorBack was not set above, so this is the client's initial value.
    EXPECT_EQ(client.ColorBack, 8421504);
}

}  // namespace
}  // namespace foundation::dialogs
