/*
 * Checks how references in text are expanded, how one library is loaded and how the set of libav
 * libraries is loaded, using real variables and files. References in a library name are expanded
 * on loading, so the second test builds on what the first one pins down. Both loading tests let a
 * load succeed first and a later one fail, then look at what remains: a single library stays in
 * place, while the adapter ends up empty.
 */
#include <kavrel/base/folders.h>

#include <gmock/gmock.h>

#include <filesystem>

#include "support/files.h"
#include "support/logcapture.h"
#include "video/dynamiclibrary.h"
#include "video/environment.h"
#include "video/libavadapter.h"
#include "video/variable.h"

namespace Kavrel::Test {
namespace {

using testing::ElementsAre;

TEST(Environment, ExpandsReferencesAndKeepsOtherSigns) {
    // The value refers to itself, so text that was put in and then expanded again would show up in
    // the results.
    const CScopedVariable a("KV_A", "one%KV_A%\xFF");
    const struct {
        const char *text, *expanded;
        int count;
    } cases[] = {
        {"", "", 0},
        {"%", "%%", 1},
        {"%a", "%%a", 1},
        {"a%", "a%%", 1},
        {"%%", "%%", 0},
        {"$$", "$$", 0},
        {"a$$(KV_A)", "a$(KV_A)", 0},
        {"$(KV_A)/x/%KV_A%", "one%KV_A%\xFF/x/one%KV_A%\xFF", 2},
        {"a$(KV_UNSET)b", "ab", 1},
        {"5% of 7% is", "5 is", 1},
        {"100% sure", "100%% sure", 0},
        {"a%%b%", "a%%b%%", 0},
        {"$x $() $(open $", "$x $() $(open $", 0},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(ExpandEnvironmentReferences(text), c.count) << c.text;
        EXPECT_EQ(text, c.expanded);
    }
}

TEST(DynamicLibrary, HoldsTheLastLibraryThatLoaded) {
    const CScopedVariable name("KV_NAME", "libm");
    DynamicLibrary library;
    // On glibc, dlsym searches the whole process when its handle is null and would find malloc, so
    // a missing library must be caught before the lookup.
    EXPECT_EQ(library.GetSymbol("malloc"), nullptr);
    ASSERT_TRUE(library.Load("$(KV_NAME).so.6"));

    EXPECT_FALSE(library.Load("libnothing.so"));
    EXPECT_EQ(library.GetLastErrorText(), "The library cannot be loaded.\n");
    // A lookup that succeeds clears the error text left by the failed load.
    EXPECT_NE(library.GetSymbol("cos"), nullptr);
    EXPECT_EQ(library.GetLastErrorText(), "");

    ASSERT_TRUE(library.Load("libc.so.6"));
    EXPECT_EQ(library.GetSymbol("cos"), nullptr);
    EXPECT_EQ(library.GetLastErrorText(), "The library has no such entry point.\n");
}

TEST(LibavAdapter, LoadsAllOrNothing) {
    const CTempFolder temp;
    const std::string folder = temp / "";
    const std::string real = getKavrelFolderPath(FolderType_Libav);
    const std::string loading = "kavrel.utility.LibavAdapter info: Loading libav libraries " + folder;
    LibavAdapter adapter;
    ASSERT_TRUE(adapter.Load(real.c_str()));

    CLogCapture log;
    EXPECT_FALSE(adapter.Load(folder.c_str()));
    EXPECT_THAT(log.Take(), ElementsAre(loading));
    EXPECT_EQ(adapter.avcodec_open2, nullptr);

    // All three load, but the last is not what its name says.
    const std::string avutil = "/libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR);
    const std::string avcodec = "/libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR);
    std::filesystem::create_symlink(real + avutil, folder + avutil);
    std::filesystem::create_symlink(real + avcodec, folder + avcodec);
    // The codec library opens under this name but lacks the container functions, so loading gets
    // past the opening and fails at the lookup.
    std::filesystem::create_symlink(real + avcodec,
                                    folder + "/libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR));
    EXPECT_FALSE(adapter.Load(folder.c_str()));
    EXPECT_THAT(log.Take(),
                ElementsAre(loading, "kavrel.utility.LibavAdapter error: Error loading one or more functions"));
    EXPECT_FALSE(adapter.IsLoaded());
    EXPECT_EQ(adapter.avcodec_open2, nullptr);
    // With nothing loaded, the wrappers must answer without calling through a null pointer.
    EXPECT_EQ(adapter.CloseCodec(nullptr), -1);
    EXPECT_EQ(adapter.CloseIo(nullptr), -1);
}

}  // namespace
}  // namespace Kavrel::Test
