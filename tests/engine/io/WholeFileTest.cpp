/*
 * Writes files of known content into a temporary folder and reads them back through ReadWholeFile
 * with different limits. One table drives the test: a row gives a path, a limit, the expected
 * bytes and the exact error text, and both results are compared for each row.
 */
#include "engine/io/WholeFile.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/TempFolder.h"

namespace engine {
namespace {

TEST(WholeFileTest, ReadsUpToTheLimitAndRefusesMoreFoldersAndMissingFiles) {
    testing_support::TempFolder folder;
    // Exactly 1 KiB, so at.txt meets the limit and is read, while past.txt, one byte longer, is
    // refused.
    const std::string atLimit(1024, 'a');
    folder.Write("at.txt", atLimit);
    folder.Write("past.txt", atLimit + "b");
    folder.Write("empty.txt", "");
    folder.Write("sub/x.txt", "x");
    struct Case {
        std::string file;
        size_t limit;
        std::optional<std::string> bytes;  // nothing: refused
        std::string error;
    } cases[] = {
        {(folder / "at.txt").string(), 1024, atLimit, ""},
        {(folder / "empty.txt").string(), 1024, std::string(), ""},
        {(folder / "past.txt").string(), 1024, std::nullopt,
         (folder / "past.txt").string() + ": larger than 1 KiB, more than any test file holds: not read"},
        {(folder / "past.txt").string(), 2 * 1024 * 1024, atLimit + "b", ""},
        {"/dev/zero", 3 * 1024 * 1024, std::nullopt,
         "/dev/zero: larger than 3 MiB, more than any test file holds: not read"},
        {"/dev/zero", 100, std::nullopt, "/dev/zero: larger than 100 bytes, more than any test file holds: not read"},
        {(folder / "sub").string(), 1024, std::nullopt, (folder / "sub").string() + ": is a folder, not a file"},
        {(folder / "none.txt").string(), 1024, std::nullopt, (folder / "none.txt").string() + ": cannot be read"},
    };
    // /dev/zero never ends, so its rows can pass only if reading stops by itself once the limit is
    // exceeded.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " limit " + std::to_string(c.limit));
        std::string error;
        const auto got = ReadWholeFile(c.file, c.limit, "test file", error);
        // An empty file must give an empty string, which is not equal to nullopt.
        EXPECT_EQ(got, c.bytes);
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
}  // namespace engine
