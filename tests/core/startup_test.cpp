/*
 * Checks how libraries are found at run time: the notify hook tries the folder of the program or
 * an absolute path, and DelayLoad falls back to the plain name where the hook gives null.
 */
#include "core/startup.h"

#include <kavrel/base/entrypoints.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace Kavrel::Test {
namespace {

void* LoadThroughHook(const std::string& name) {
    const Win::DelayLoadInfo info{name.c_str(), ""};
    return DelayLoadNotifyHook(Win::dliNotePreLoadLibrary, &info);
}

TEST(Startup, TheHookLoadsFromItsOwnFolderOrAnAbsolutePath) {
    EXPECT_EQ(Win::__pfnDliNotifyHook2.load(), DelayLoadNotifyHook);
    void* beside = LoadThroughHook("libKavrelBase.so");
    EXPECT_NE(beside, nullptr);
    // The same file by its absolute path must give the same handle, not a second copy.
    EXPECT_EQ(LoadThroughHook(std::filesystem::read_symlink("/proc/self/exe").replace_filename("libKavrelBase.so")),
              beside);

    // The hook acts on library loads only, so this notification gets null.
    const Win::DelayLoadInfo info{"libKavrelBase.so", kBaseEntryPointsName};
    EXPECT_EQ(DelayLoadNotifyHook(Win::dliNotePreGetProcAddress, &info), nullptr);
}

TEST(Startup, ALibraryThatIsNotInTheFolderIsLoadedByName) {
    EXPECT_EQ(LoadThroughHook("libm.so.6"), nullptr);
    EXPECT_NE(Win::DelayLoad({"libm.so.6", "cos"}), nullptr);
    EXPECT_EQ(Win::DelayLoad({"libm.so.6", "nothing"}), nullptr);
    EXPECT_EQ(Win::DelayLoad({"libnothing.so", "cos"}), nullptr);
}

}  // namespace
}  // namespace Kavrel::Test
