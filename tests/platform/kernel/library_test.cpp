/*
 * Checks how built-in libraries are loaded by name and counted. The fixture registers two
 * callbacks under one name, and they record their calls in a shared global that the tests read
 * back. The first load runs the initialiser, further loads add to the count, and the terminator
 * runs when the count returns to zero or the kernel is reset.
 */
#include "tests/platform/kernel/kernel_fixture.h"

namespace {

struct Calls {
    int initialised = 0;
    int terminated = 0;
    HINSTANCE lastHandle = nullptr;
    BOOL answer = TRUE;
};
// The callbacks are plain functions without a context argument, so their record has to be global.
// The fixture clears it before each test.
Calls calls;

BOOL initialise(HINSTANCE library) {
    ++calls.initialised;
    calls.lastHandle = library;
    return calls.answer;
}

void terminate(HINSTANCE library) {
    ++calls.terminated;
    calls.lastHandle = library;
}

class LibraryTest : public KernelTest {
protected:
    LibraryTest() {
        calls = Calls{};
        registerBuiltinLibrary("BWCC.DLL", initialise, terminate);
    }
};

// LoadLibrary reports errors as values below 32, so comparing with null would miss most of them.
bool loadFailed(HINSTANCE result) { return reinterpret_cast<uintptr_t>(result) < 32; }

TEST_F(LibraryTest, TheFirstLoadInitialisesAndTheLastFreeTerminates) {
    const HINSTANCE library = LoadLibrary("BWCC.DLL");
    ASSERT_FALSE(loadFailed(library));
    EXPECT_EQ(LoadLibrary("bwcc.dll"), library);
    EXPECT_EQ(LoadLibrary("C:\\WINDOWS\\SYSTEM\\Bwcc"), library);  // a folder and no extension
    EXPECT_EQ(calls.initialised, 1);
    EXPECT_EQ(calls.lastHandle, library);

    FreeLibrary(library);
    FreeLibrary(library);
    EXPECT_EQ(calls.terminated, 0);
    // Three loads under three spellings share one count, so it takes the third free to unload.
    FreeLibrary(library);
    EXPECT_EQ(calls.terminated, 1);
    FreeLibrary(library);  // one free too many
    EXPECT_EQ(calls.terminated, 1);

    EXPECT_EQ(LoadLibrary("BWCC.DLL"), library);
    EXPECT_EQ(calls.initialised, 2);
}

TEST_F(LibraryTest, UnknownNamesAndFailedInitialisersFail) {
    for (const char* name : {"NOSUCH.DLL", "", "BWCC.EXE", "BWCC.DLL.OLD", "BWCC2.DLL"}) {
        EXPECT_TRUE(loadFailed(LoadLibrary(name))) << name;
    }
    EXPECT_TRUE(loadFailed(LoadLibrary(nullptr)));
    // None of the rejected names got as far as the initialiser.
    EXPECT_EQ(calls.initialised, 0);

    calls.answer = FALSE;
    EXPECT_TRUE(loadFailed(LoadLibrary("BWCC.DLL")));
    calls.answer = TRUE;
    const HINSTANCE library = LoadLibrary("BWCC.DLL");  // the failed load counted nothing
    EXPECT_FALSE(loadFailed(library));
    EXPECT_EQ(calls.initialised, 2);
    FreeLibrary(library);
    // One termination for two initialiser calls: the load that failed is not terminated.
    EXPECT_EQ(calls.terminated, 1);

    FreeLibrary(nullptr);
    FreeLibrary(reinterpret_cast<HINSTANCE>(uintptr_t{4096}));
    EXPECT_EQ(calls.terminated, 1);
}

TEST_F(LibraryTest, ResetUnloadsWhatIsStillLoaded) {
    LoadLibrary("BWCC.DLL");
    LoadLibrary("BWCC.DLL");
    resetKernel();
    // Two loads were outstanding, but the reset terminates the library once and not once per load.
    EXPECT_EQ(calls.terminated, 1);
    LoadLibrary("BWCC.DLL");  // the registration stays
    EXPECT_EQ(calls.initialised, 2);
}

}  // namespace
