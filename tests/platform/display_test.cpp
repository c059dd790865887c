// Whether there is a screen, as the environment tells it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/display.h"
#include "platform/log.h"
#include "platform/window.h"

namespace {

// Sets (or, for nullptr, removes) a variable for one test and puts it back.
struct ScopedEnv {
    std::string name;
    std::optional<std::string> old;
    ScopedEnv(const char* n, const char* value) : name(n) {
        if (const char* v = std::getenv(n)) old = v;
        value ? setenv(n, value, 1) : unsetenv(n);
    }
    ~ScopedEnv() { old ? setenv(name.c_str(), old->c_str(), 1) : unsetenv(name.c_str()); }
};

}  // namespace

TEST(Display, TheDriverAndTheDesktopVariablesDecide) {
    const struct {
        const char *driver, *x11, *wayland;
        bool headless, display;
    } cases[] = {
        {"offscreen", ":0", nullptr, true, false}, {"dummy", nullptr, "w-0", true, false},
        {nullptr, ":0", nullptr, false, true},     {"x11", nullptr, "w-0", false, true},
        {nullptr, "", "", false, false},           {nullptr, nullptr, nullptr, false, false},
    };
    for (const auto& c : cases) {
        ScopedEnv driver("SDL_VIDEODRIVER", c.driver), x11("DISPLAY", c.x11), wayland("WAYLAND_DISPLAY", c.wayland);
        SCOPED_TRACE(std::string(c.driver ? c.driver : "-") + " " + (c.x11 ? c.x11 : "-"));
        EXPECT_EQ(VideoDriverIsHeadless(), c.headless);
        EXPECT_EQ(HasDisplay(), c.display);
    }
}

// A display that can't be opened, with no headless driver asked for: SDL
// falls back on one that shows nothing, and the game would run unseen.
TEST(Display, WithoutADisplayTheKitDoesNotStartOnAnUnseenDriver) {
    ScopedEnv driver("SDL_VIDEODRIVER", nullptr), x11("DISPLAY", ":987"), wayland("WAYLAND_DISPLAY", nullptr);
    SetLogEcho(false);
    TakeLogLines();
    EXPECT_EQ(KitStartup(), -1);
    EXPECT_EQ(IsKitStarted(), 0);
    const auto log = TakeLogLines();
    SetLogEcho(true);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().rfind("No display could be opened (DISPLAY=:987)", 0), 0u) << log.back();
}
