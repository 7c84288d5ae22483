#include "config/runtime_arguments.h"

#include <gtest/gtest.h>

#include <vector>

namespace vellmoor {
namespace {

using Strings = std::vector<std::string>;

TEST(RuntimeArguments, DefaultsLetMediaPlayAndANamedProxyFollowsThem) {
  struct Case {
    std::optional<std::string> proxy_url;
    std::optional<std::string> additional;
    const char* arguments;
  };
  const Case cases[] = {
      {{},
       {},
       "--disable-features=msWebOOUI,msPdfOOUI,msSmartScreenProtection"
       " --autoplay-policy=no-user-gesture-required"},
      {"http://proxy.test:3128/",
       {},
       "--disable-features=msWebOOUI,msPdfOOUI,msSmartScreenProtection"
       " --autoplay-policy=no-user-gesture-required --proxy-server=http://proxy.test:3128"},
      {"socks5://Proxy.Test",
       {},
       "--disable-features=msWebOOUI,msPdfOOUI,msSmartScreenProtection"
       " --autoplay-policy=no-user-gesture-required --proxy-server=socks5://proxy.test:1080"},
      // A proxy the runtime could not take is left out rather than guessed.
      {"ftp://proxy.test:21",
       {},
       "--disable-features=msWebOOUI,msPdfOOUI,msSmartScreenProtection"
       " --autoplay-policy=no-user-gesture-required"},
      // Given arguments replace everything, the proxy included.
      {"http://proxy.test:3128", "--enable-features=WebGL", "--enable-features=WebGL"},
      {{}, "", ""},
  };
  for (const Case& c : cases) {
    WindowConfig config;
    config.proxy_url = c.proxy_url;
    config.additional_browser_args = c.additional;
    EXPECT_EQ(runtime_arguments(config), c.arguments) << c.proxy_url.value_or("(no proxy)");
  }
}

TEST(RuntimeArguments, ProxyUrlsBecomeHostAndPort) {
  struct Case {
    const char* url;
    std::optional<std::string> argument;
  };
  const Case cases[] = {
      {"http://proxy.test:8080", " --proxy-server=http://proxy.test:8080"},
      {"HTTP://proxy.test/path?q#f", " --proxy-server=http://proxy.test:80"},
      {"http://user:secret@proxy.test:8080/", " --proxy-server=http://proxy.test:8080"},
      {"socks5://10.0.0.1:9050", " --proxy-server=socks5://10.0.0.1:9050"},
      {"http://[::1]:3128", " --proxy-server=http://[::1]:3128"},
      {"http://[::1]", " --proxy-server=http://[::1]:80"},
      {"https://proxy.test:443", std::nullopt},
      {"socks4://proxy.test:1080", std::nullopt},
      {"proxy.test:8080", std::nullopt},
      {"http://", std::nullopt},
      {"http://:8080", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(proxy_argument(c.url), c.argument) << c.url;
}

TEST(RuntimeArguments, SwitchesBecomeEngineSettings) {
  struct Case {
    const char* arguments;
    AutoplayPolicy autoplay;
    Strings disabled, enabled;
    std::optional<std::string> proxy;
    Strings unmapped;
  };
  const Case cases[] = {
      // The defaults: the Windows-only features have nothing to turn off here.
      {"--disable-features=msWebOOUI,msPdfOOUI,msSmartScreenProtection "
       "--autoplay-policy=no-user-gesture-required",
       AutoplayPolicy::Allow,
       {},
       {},
       {},
       {}},
      {"", AutoplayPolicy::AllowWithoutSound, {}, {}, {}, {}},
      {"--autoplay-policy=user-gesture-required",
       AutoplayPolicy::AllowWithoutSound,
       {},
       {},
       {},
       {}},
      {"--autoplay-policy=no-user-gesture-required --autoplay-policy=document-user-activation-"
       "required",
       AutoplayPolicy::AllowWithoutSound,
       {},
       {},
       {},
       {}},
      {"--autoplay-policy=sometimes",
       AutoplayPolicy::AllowWithoutSound,
       {},
       {},
       {},
       {"--autoplay-policy=sometimes"}},
      {"--autoplay-policy", AutoplayPolicy::AllowWithoutSound, {}, {}, {}, {"--autoplay-policy"}},
      // Features: lists, repeats, the last word on a name wins, empty names are skipped.
      {"--disable-features=WebGL,Gamepads,,msPdfOOUI --enable-features=Gamepads",
       AutoplayPolicy::AllowWithoutSound,
       {"WebGL"},
       {"Gamepads"},
       {},
       {}},
      {"\t--enable-features=PointerLock\n--disable-features=PointerLock  ",
       AutoplayPolicy::AllowWithoutSound,
       {"PointerLock"},
       {},
       {},
       {}},
      {"--disable-features", AutoplayPolicy::AllowWithoutSound, {}, {}, {}, {"--disable-features"}},
      {"--disable-features=", AutoplayPolicy::AllowWithoutSound, {}, {}, {}, {}},
      // Proxies: with a scheme, bare host and port, and forms the engine has no setting for.
      {"--proxy-server=socks5://127.0.0.1:9050",
       AutoplayPolicy::AllowWithoutSound,
       {},
       {},
       "socks5://127.0.0.1:9050",
       {}},
      {"--proxy-server=proxy.test:3128",
       AutoplayPolicy::AllowWithoutSound,
       {},
       {},
       "http://proxy.test:3128",
       {}},
      {"--proxy-server=http=a.test:1;https=b.test:2",
       AutoplayPolicy::AllowWithoutSound,
       {},
       {},
       {},
       {"--proxy-server=http=a.test:1;https=b.test:2"}},
      {"--proxy-server=quic://proxy.test:443",
       AutoplayPolicy::AllowWithoutSound,
       {},
       {},
       {},
       {"--proxy-server=quic://proxy.test:443"}},
      // Anything else is kept as given, to be reported.
      {"--kiosk --user-data-dir=/tmp/x ignored",
       AutoplayPolicy::AllowWithoutSound,
       {},
       {},
       {},
       {"--kiosk", "--user-data-dir=/tmp/x", "ignored"}},
  };
  for (const Case& c : cases) {
    EngineOptions options = read_runtime_arguments(c.arguments);
    EXPECT_EQ(options.autoplay, c.autoplay) << c.arguments;
    EXPECT_EQ(options.disabled_features, c.disabled) << c.arguments;
    EXPECT_EQ(options.enabled_features, c.enabled) << c.arguments;
    EXPECT_EQ(options.proxy, c.proxy) << c.arguments;
    EXPECT_EQ(options.unmapped, c.unmapped) << c.arguments;
  }
}

TEST(RuntimeArguments, BothWindowsOfTheLauncherPlayMediaWithoutAGesture) {
  WindowConfig game;
  game.label = "game";
  for (const WindowConfig& config : {main_window_config(), game}) {
    EngineOptions options = engine_options(config);
    EXPECT_EQ(options.autoplay, AutoplayPolicy::Allow) << config.label;
    EXPECT_TRUE(options.unmapped.empty()) << config.label;
    EXPECT_FALSE(options.proxy) << config.label;
  }
}

}  // namespace
}  // namespace vellmoor
