/*
 * Picks a CAPI library from the setting, the program folder or the loader search path, then loads
 * the pick and checks the result. Copies of the simulator library with chosen permissions play the
 * candidates, in temporary folders. chooseCapiLibrary yields a path or a refusal, and loadChoice
 * turns that into a CapiLoadResult. The last test goes through load() instead, which takes the
 * setting from the registry below a redirected home folder.
 */
#include "plugins/common/capi_library.h"

#include "plugins/common/plugin_registry.h"
#include "plugins/plugin_test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace plugins::common {
namespace {

// QFile::copy never overwrites, so an old target is removed first. The copy takes over the
// permissions of its source, so the wanted ones are set afterwards.
QString copyOf(const QString& from, const QString& to, QFileDevice::Permissions permissions) {
    QFile::remove(to);
    EXPECT_TRUE(QFile::copy(from, to));
    QFile::setPermissions(to, permissions);
    return to;
}

constexpr auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

TEST(CapiLibraryChoice, TheSettingComesFirstThenTheProgramFolderThenTheLoaderSearchPath) {
    QTemporaryDir program;
    QTemporaryDir other;
    const QString inProgram =
        copyOf(testing::capisimLibrary(), program.filePath(kCapiLibraryName), kOwnerOnly);
    const QString named = copyOf(testing::capisimLibrary(), other.filePath("sim.so"), kOwnerOnly);

    EXPECT_EQ(chooseCapiLibrary(named, program.path()).path, named);
    EXPECT_EQ(chooseCapiLibrary(QString(), program.path()).path, inProgram);
    // This folder holds only sim.so, so the bare library name is left, and finding it is up to the
    // dynamic loader.
    EXPECT_EQ(chooseCapiLibrary(QString(), other.path()).path, QString(kCapiLibraryName));
    // A setting that names nothing usable is "not found"; it never falls back to another library.
    EXPECT_TRUE(chooseCapiLibrary(other.filePath("absent.so"), program.path()).path.isEmpty());
    // A bare name in the setting gives no path, unlike the built-in default name above.
    EXPECT_TRUE(chooseCapiLibrary("sim.so", program.path()).path.isEmpty());
}

TEST(CapiLibraryChoice, AFileOthersMayWriteIsRefused) {
    QTemporaryDir dir;
    // The folder keeps its owner-only permissions, so the refusal can only come from the group's
    // write bit on the file.
    const QString groupWritable =
        copyOf(testing::capisimLibrary(), dir.filePath("g.so"), kOwnerOnly | QFileDevice::WriteGroup);
    auto choice = chooseCapiLibrary(groupWritable, QString());
    EXPECT_TRUE(choice.refused);
    CapiLibrary lib;
    EXPECT_EQ(lib.loadChoice(choice), CapiLoadResult::Refused);
    EXPECT_FALSE(lib.loaded());

    // So is one in a folder that others may write.
    QTemporaryDir open;
    QFile::setPermissions(open.path(), kOwnerOnly | QFileDevice::WriteOther | QFileDevice::ExeOther);
    // The file itself is owner-only here, so only its folder can cause the refusal, whichever way
    // the library was found.
    const QString inOpenFolder =
        copyOf(testing::capisimLibrary(), open.filePath(kCapiLibraryName), kOwnerOnly);
    EXPECT_TRUE(chooseCapiLibrary(QString(), open.path()).refused);
    EXPECT_TRUE(chooseCapiLibrary(inOpenFolder, QString()).refused);
}

TEST(CapiLibrary, LoadsOnlyALibraryWithAllTenEntryPoints) {
    QTemporaryDir dir;
    CapiLibrary lib;
    CapiLibraryChoice sim;
    sim.path = testing::capisimLibrary();
    ASSERT_EQ(lib.loadChoice(sim), CapiLoadResult::Loaded) << lib.error().toStdString();
    EXPECT_NE(lib.entry().capi20_isinstalled, nullptr);
    EXPECT_NE(lib.entry().capi20_get_serial_number, nullptr);

#ifdef VRG_PLUGIN_LIBRARIES_BUILT
    // A library without the CAPI functions: the SMS plug-in itself.
    CapiLibraryChoice notCapi;
    notCapi.path = testing::pluginFolder() + "/libsms.so";
    // The same object held the simulator just before, so a failed load must also leave nothing
    // loaded.
    EXPECT_EQ(lib.loadChoice(notCapi), CapiLoadResult::MissingEntry);
    EXPECT_FALSE(lib.loaded());
#endif

    QFile text(dir.filePath("text.so"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a library");
    text.close();
    CapiLibraryChoice broken;
    broken.path = text.fileName();
    EXPECT_EQ(lib.loadChoice(broken), CapiLoadResult::OpenFailed);
    EXPECT_EQ(lib.loadChoice(CapiLibraryChoice{}), CapiLoadResult::NotFound);
}

TEST(CapiLibrary, LoadReadsTheSettingFromThePluginRegistry) {
    QTemporaryDir home;
    QTemporaryDir program;
    testing::ScopedEnv h("HOME", home.path());
    testing::ScopedEnv x("XDG_CONFIG_HOME", std::nullopt);
    testing::ScopedEnv p("VRG_PROGRAM_DIR", program.path());
    CapiLibrary lib;
    PluginRegistry reg;
    ASSERT_TRUE(reg.writeString(kPluginsKey, kCapiLibraryValue, home.filePath("absent.so")));
    EXPECT_EQ(lib.load(), CapiLoadResult::NotFound);
    // The same object loads again and must see the new value, so the setting is read at each
    // load().
    ASSERT_TRUE(reg.writeString(kPluginsKey, kCapiLibraryValue, testing::capisimLibrary()));
    EXPECT_EQ(lib.load(), CapiLoadResult::Loaded);
    EXPECT_EQ(lib.path(), testing::capisimLibrary());
}

}  // namespace
}  // namespace plugins::common
