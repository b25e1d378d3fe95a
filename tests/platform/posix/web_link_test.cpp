#include "platform/web_link.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "support/temp_folder.h"

namespace {

// Sets PATH for the length of a test and restores the old one afterwards.
class PathOverride {
public:
    // `folder` alone, or `folder` before the old PATH (so the fake opener still finds the system's
    // tools).
    PathOverride(const std::string& folder, bool keepSystemPath) {
        const char* old = std::getenv("PATH");
        hadPath_ = old != nullptr;
        oldPath_ = hadPath_ ? old : "";
        const std::string path = keepSystemPath ? folder + ":" + oldPath_ : folder;
        setenv("PATH", path.c_str(), 1);
    }
    ~PathOverride() {
        if (hadPath_) {
            setenv("PATH", oldPath_.c_str(), 1);
        } else {
            unsetenv("PATH");
        }
    }
    PathOverride(const PathOverride&) = delete;
    PathOverride& operator=(const PathOverride&) = delete;

private:
    bool hadPath_ = false;
    std::string oldPath_;
};

// A stand-in for xdg-open that records its arguments and where its standard streams lead, then
// renames the record into place so that a reader never sees half of it.
void installFakeOpener(const testsupport::TempFolder& bin, const std::string& record) {
    const std::string script =
        "#!/bin/sh\n"
        "in=$(readlink /proc/$$/fd/0)\n"
        "out=$(readlink /proc/$$/fd/1)\n"
        "err=$(readlink /proc/$$/fd/2)\n"
        "{\n"
        "  printf 'argc=%s\\n' \"$#\"\n"
        "  for a in \"$@\"; do printf 'arg=%s\\n' \"$a\"; done\n"
        "  printf 'stdin=%s\\nstdout=%s\\nstderr=%s\\n' \"$in\" \"$out\" \"$err\"\n"
        "} > '" +
        record + ".part'\n" + "echo noise\necho more noise >&2\nmv '" + record + ".part' '" +
        record + "'\n";
    bin.writeFile("xdg-open", script);
    ASSERT_EQ(chmod(bin.pathOf("xdg-open").c_str(), 0755), 0);
}

// The opener runs detached, so its record appears some time after openWebAddress returns.
bool waitForFile(const std::string& path) {
    for (int i = 0; i < 1000; ++i) {
        struct stat info {};
        if (stat(path.c_str(), &info) == 0) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// No child of this process is left, running or as a zombie.
bool noChildrenLeft() {
    errno = 0;
    return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

TEST(OpenWebAddress, StartsTheOpenerWithTheAddressAsOneArgument) {
    testsupport::TempFolder bin;
    testsupport::TempFolder out;
    const std::string record = out.pathOf("record");
    installFakeOpener(bin, record);
    PathOverride path(bin.path(), true);

    // Characters that a shell would act on travel untouched.
    const std::string address =
        "https://www.pelmarch.example/a b?x=1&y=$(touch " + out.pathOf("pwned") + ");`id`'\"";
    platform::openWebAddress(address);
    ASSERT_TRUE(waitForFile(record)) << "the opener was not started";
    EXPECT_EQ(out.readFile("record"),
              "argc=1\narg=" + address + "\nstdin=/dev/null\nstdout=/dev/null\nstderr=/dev/null\n");
    EXPECT_FALSE(out.exists("pwned"));
    EXPECT_TRUE(noChildrenLeft());
}

TEST(OpenWebAddress, EveryCallStartsTheOpenerAgain) {
    testsupport::TempFolder bin;
    testsupport::TempFolder out;
    installFakeOpener(bin, out.pathOf("record"));
    PathOverride path(bin.path(), true);

    platform::openWebAddress("https://www.pelmarch.example/");
    ASSERT_TRUE(waitForFile(out.pathOf("record")));
    ASSERT_EQ(std::rename(out.pathOf("record").c_str(), out.pathOf("first").c_str()), 0);
    platform::openWebAddress("https://www.pelmarch.example/");
    EXPECT_TRUE(waitForFile(out.pathOf("record")));
    EXPECT_TRUE(noChildrenLeft());
}

TEST(OpenWebAddress, WithoutAnOpenerNothingHappens) {
    testsupport::TempFolder emptyBin;
    PathOverride path(emptyBin.path(), false);
    platform::openWebAddress("https://www.pelmarch.example/");
    platform::openWebAddress("");
    EXPECT_TRUE(noChildrenLeft());
}

TEST(OpenWebAddress, AnOpenerThatFailsIsIgnored) {
    testsupport::TempFolder bin;
    bin.writeFile("xdg-open", "#!/bin/sh\nexit 4\n");
    ASSERT_EQ(chmod(bin.pathOf("xdg-open").c_str(), 0755), 0);
    PathOverride path(bin.path(), true);
    platform::openWebAddress("https://www.pelmarch.example/");
    EXPECT_TRUE(noChildrenLeft());
}

}  // namespace
