#include "engine/platform/OpenUrl.h"

#include "tests/engine/platform/TempFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <string>
#include <vector>

TEST(OpenUrl, OnlyWebAndMailAddressesReachTheHandler) {
    std::vector<std::string> opened;
    SetOpenUrlHook([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    const std::string accepted[] = {"https://example.org/page?a=1&b=2", "HTTP://example.org",
                                    "mailto:support@example.org?subject=Hi%20there"};
    const std::string refused[] = {"", "file:///etc/passwd", "javascript:alert(1)", "example.org", "https:",
                                   "https://x.org/\nrm -rf ~", "https://x.org/ --option", "mailto:",
                                   "-https://x.org", "ftp://x.org"};
    for (const auto& url : accepted) EXPECT_TRUE(OpenUrl(url)) << url;
    for (const auto& url : refused) EXPECT_FALSE(OpenUrl(url)) << url;
    SetOpenUrlHook(nullptr);
    EXPECT_EQ(opened, std::vector<std::string>(std::begin(accepted), std::end(accepted)));
}

TEST(OpenUrl, TheAddressIsOneArgumentNotShellText) {
    // A stand-in xdg-open on PATH records its arguments; shell syntax in the address must stay inert.
    TempFolder temp;
    std::string record = temp.path + "/args";
    std::string script = temp.Write("bin/xdg-open", "#!/bin/sh\nfor a in \"$@\"; do printf '%s|' \"$a\"; done > " +
                                                       record + ".tmp && mv " + record + ".tmp " + record + "\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    ScopedEnv path("PATH", (temp.path + "/bin:/usr/bin:/bin").c_str());
    const std::string url = "https://x.org/?q=$(touch${IFS}" + temp.path + "/pwned);`id`";
    ASSERT_TRUE(OpenUrl(url));
    for (int i = 0; i < 200 && !std::filesystem::exists(record); ++i) usleep(10000);
    std::ifstream in(record);
    std::string args((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(args, url + "|");
    EXPECT_FALSE(std::filesystem::exists(temp.path + "/pwned"));
}

TEST(OpenUrl, AMissingHandlerIsReportedAsFailure) {
    TempFolder temp;
    ScopedEnv path("PATH", temp.path.c_str());
    EXPECT_FALSE(OpenUrl("https://example.org"));
}
