/*
 * Checks which addresses Platform::OpenUrl accepts, how the quit flag is set and cleared, and how
 * the system language follows the locale variables. The open-URL hook collects accepted addresses
 * in a vector, so they can be compared in order. LocaleEnv swaps the locale variables for one
 * scope and restores them on exit. Hook, flag and environment outlive a single test, so they are
 * reset before the test ends.
 */
#include "engine/platform/Platform.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/Log.h"

namespace hb {
namespace {

TEST(PlatformTest, OpenUrlHandsOnlyWebAddressesToTheBrowser) {
    std::vector<std::string> opened;
    Platform::SetOpenUrlHook([&](const std::string& url) { opened.push_back(url); });
    struct Case {
        const char* url;
        bool accepted;
    };
    for (const Case& c : {Case{"https://t.me/hexbreach", true}, Case{"http://127.0.0.1:3030/", true},
                          Case{"HTTPS://Example.com/x?y=1&z=2", true}, Case{"file:///etc/passwd", false},
                          Case{"javascript:alert(1)", false}, Case{"--help", false}, Case{"https://", false},
                          Case{"https:///path", false}, Case{"https://a.com/ b", false},
                          Case{"https://a.com/\n--x", false}, Case{"", false}}) {
        LogCapture log;
        EXPECT_EQ(Platform::OpenUrl(c.url), c.accepted) << c.url;
        // A refusal must leave a log line and an accepted address must leave none, hence the
        // comparison of empty() with accepted.
        EXPECT_EQ(log.Lines().empty(), c.accepted) << c.url;
    }
    EXPECT_EQ(opened, (std::vector<std::string>{"https://t.me/hexbreach", "http://127.0.0.1:3030/",
                                                "HTTPS://Example.com/x?y=1&z=2"}));
    // The hook captures the local vector by reference, so it has to be removed before the vector
    // goes out of scope.
    Platform::SetOpenUrlHook({});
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
            // Copied into a string because a later setenv may invalidate the pointer from getenv.
            // nullopt records a variable that was unset, which differs from one set to an empty
            // text.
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
    // These names outrank one another in locale lookup, so all four are overwritten; one left from
    // the shell could otherwise win.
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
