#include "platform/font_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

namespace zg {
namespace {

std::set<std::string> ListedPackages() {
    std::set<std::string> packages;
    std::ifstream in(std::string(ZG_CONTENT_SOURCE) + "/../tools/packages.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] != '#') packages.insert(line);
    }
    return packages;
}

// Every font the game opens comes from a package the two commands install, at the path that
// package puts it, so a fresh machine draws the same words; and the package is installed here.
TEST(FontFiles, EachFontIsAFileOfAListedPackage) {
    const std::set<std::string> packages = ListedPackages();
    ASSERT_FALSE(packages.empty());
    ASSERT_FALSE(FontFiles().empty());
    for (const FontFile& font : FontFiles()) {
        EXPECT_TRUE(packages.count(std::string(font.package)))
            << font.package << " is not in tools/packages.txt";
        EXPECT_EQ(FontFilePath(font.name), font.path) << font.path << " is missing";
    }
    EXPECT_EQ(FontFilePath("no such font"), "");
}

}  // namespace
}  // namespace zg
