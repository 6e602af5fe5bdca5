/*
 * Checks which addresses Platform passes on to a browser, how a started launch reports its end,
 * that quitting is a flag to be polled, and how the locale variables decide the system language.
 * The tests work on state the whole process shares: the URL hook, PATH, the quit flag and the
 * locale variables. Each test therefore puts back what it changed before the next one runs,
 * LocaleEnv doing so in its destructor.
 */
#include "engine/platform/Platform.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "engine/base/Log.h"

namespace hb {
namespace {

TEST(PlatformTest, OpenUrlHandsOnlyWebAddressesToTheBrowser) {
    std::vector<std::string> opened;
    Platform::SetOpenUrlHook([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    struct Case {
        const char* url;
        bool accepted;
    };
    for (const Case& c : {Case{"https://t.me/hexbreach", true}, Case{"http://127.0.0.1:3030/", true},
                          Case{"HTTPS://Example.com/x?y=1&z=2", true}, Case{"file:///etc/passwd", false},
                          Case{"javascript:alert(1)", false}, Case{"--help", false}, Case{"https://", false},
                          Case{"https:///path", false}, Case{"https://a.com/ b", false},
                          Case{"https://a.com/\n--x", false}, Case{"", false}}) {
        // A new capture for each address keeps the lines of one refusal from counting against the
        // next. The log must be empty exactly when the address is accepted, so a refusal has to
        // write something.
        LogCapture log;
        EXPECT_EQ(Platform::OpenUrl(c.url), c.accepted) << c.url;
        EXPECT_EQ(log.Lines().empty(), c.accepted) << c.url;
    }
    // Accepted addresses reach the hook in order and unaltered: the upper-case scheme and host are
    // not rewritten.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://t.me/hexbreach", "http://127.0.0.1:3030/",
                                                "HTTPS://Example.com/x?y=1&z=2"}));
    // The hook refers to the local `opened`, so it must be gone before the test returns.
    Platform::SetOpenUrlHook({});
}

TEST(PlatformTest, ALaunchSaysWhetherTheBrowserCouldBeOpened) {
    // The launcher the game starts, found on PATH: one that opens, one that finds no browser.
    test::TempFolder bin;
    // Copied into a string because a later setenv may invalidate the pointer getenv gave.
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    struct Case {
        const char* script;
        Platform::UrlOpening end;
    };
    for (const Case& c :
         {Case{"#!/bin/sh\nexit 0\n", Platform::UrlOpening::Opened},
          Case{"#!/bin/sh\necho 'no method available' >&2\nexit 3\n", Platform::UrlOpening::Failed}}) {
        std::ofstream(bin.Path() / "xdg-open") << c.script;
        // The temporary stream is closed at the end of the statement above, so the script is
        // complete on disk before it becomes executable and is run.
        std::filesystem::permissions(bin.Path() / "xdg-open", std::filesystem::perms::owner_all);
        // PATH is replaced, not extended, so an xdg-open installed on the machine can't be found
        // instead. The scripts still run, since they name /bin/sh in full and use only shell
        // built-ins.
        setenv("PATH", bin.Path().c_str(), 1);
        auto launch = Platform::LaunchUrl("https://hexbreach.test/store");
        setenv("PATH", path.c_str(), 1);
        // Waits at most about 5 seconds (500 times 10 ms) and stops as soon as the state leaves
        // Running, so a launcher that hangs ends in a failed comparison, not a stuck test.
        for (int i = 0; i < 500 && launch->state == Platform::UrlOpening::Running; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(launch->state, c.end) << c.script;
    }
    // No launcher at all, and an address refused: failed at once.
    setenv("PATH", (bin.Path() / "none").c_str(), 1);
    {
        LogCapture log;
        EXPECT_EQ(Platform::LaunchUrl("https://hexbreach.test/store")->state, Platform::UrlOpening::Failed);
        EXPECT_EQ(Platform::LaunchUrl("file:///etc/passwd")->state, Platform::UrlOpening::Failed);
    }
    setenv("PATH", path.c_str(), 1);
}

TEST(PlatformTest, QuitIsAFlagTheMainLoopReads) {
    Platform::ClearQuitRequest();
    EXPECT_FALSE(Platform::QuitRequested());
    Platform::RequestQuit();
    EXPECT_TRUE(Platform::QuitRequested());
    Platform::ClearQuitRequest();
    EXPECT_FALSE(Platform::QuitRequested());
}

/// Sets the locale variables SDL reads for the duration of a test.
class LocaleEnv {
public:
    explicit LocaleEnv(const char* value) {
        for (const char* name : kNames) {
            const char* old = std::getenv(name);
            // An unset variable is kept as nullopt, apart from an empty one, so that the
            // destructor can unset it again.
            saved_.push_back(old ? std::optional<std::string>(old) : std::nullopt);
            if (value)
                setenv(name, value, 1);
            else
                unsetenv(name);
        }
    }
    ~LocaleEnv() {
        for (size_t i = 0; i < std::size(kNames); ++i)
            if (saved_[i])
                setenv(kNames[i], saved_[i]->c_str(), 1);
            else
                unsetenv(kNames[i]);
    }

private:
    // All four are set together, so a value from the machine running the test can't outrank the
    // one under test. saved_ holds the old values in this same order.
    static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::optional<std::string>> saved_;
};

TEST(PlatformTest, SystemLanguageComesFromThePreferredLocales) {
    {
        LocaleEnv env("ru_RU.UTF-8");
        EXPECT_TRUE(Platform::SystemLanguageIsRussian());
        EXPECT_EQ(Platform::PreferredLanguages().front(), "ru");
    }
    {
        LocaleEnv env("en_GB.UTF-8");
        EXPECT_FALSE(Platform::SystemLanguageIsRussian());
    }
    {
        LocaleEnv env(nullptr);
        EXPECT_FALSE(Platform::SystemLanguageIsRussian());
    }
}

}  // namespace
}  // namespace hb
