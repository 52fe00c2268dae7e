/*
 * Exercises the engine's application layer: opening web pages, starting detached programs, the
 * headless loop, pause notices and the data folder. Most page tests swap in an opener lambda, so
 * no browser is needed. Tests that start a real child can't wait on a detached process, so the
 * child leaves its answer in a file that the test polls for. Two tests change the environment of
 * the whole process and put back the values they saved, so nothing else may depend on PATH, HOME
 * or XDG_DATA_HOME while they run.
 */
#include "engine/platform/application.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "tests/support/log_capture.h"
#include "tests/support/temporary_folder.h"

namespace {

// The fake opener accepts whatever it is given, so a false result can only come from OpenWebPage
// refusing the address before the opener is called. The scheme is matched without regard to case,
// a host is required, and spaces or line breaks are refused.
TEST(Application, OnlyWebAddressesReachTheOpenerAsOneArgument) {
  struct Case {
    const char* address;
    bool opened;
  };
  const Case cases[] = {
      {"https://example.com/privacy", true},
      {"HTTP://example.com", true},
      {"http://example.com/a?b=c&d=e", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"https:///path", false},
      {"https://example.com/ ; rm -rf ~", false},
      {"https://example.com/\n--new-window", false},
      {"", false},
      {"-e https://example.com", false},
  };
  engine::Application application;
  std::vector<std::string> opened;
  application.SetOpener([&](const std::string& address) {
    opened.push_back(address);
    return true;
  });
  const test::QuietLog quiet;
  for (const Case& c : cases) {
    opened.clear();
    EXPECT_EQ(application.OpenWebPage(c.address), c.opened) << c.address;
    EXPECT_EQ(opened.size(), c.opened ? 1u : 0u) << c.address;
    // EXPECT_EQ doesn't stop the test, so the emptiness check keeps front() off an empty vector
    // when the opener was not called.
    if (c.opened && !opened.empty()) {
      EXPECT_EQ(opened.front(), c.address);
    }
  }
}

// Covers both layers: an opener that returns false, and a program path that doesn't exist, where
// the failed start has to get back to the caller.
TEST(Application, OpenerThatCannotStartIsAFailureNotACrash) {
  engine::Application application;
  application.SetOpener([](const std::string&) { return false; });
  const test::QuietLog quiet;
  EXPECT_FALSE(application.OpenWebPage("https://example.com"));
  EXPECT_FALSE(engine::SpawnDetached("/nonexistent/opener", {"x"}));
}

// A failed open is counted, for a screen to say so; a refused address is no failure of the opener.
TEST(Application, CountsThePagesItCouldNotOpen) {
  engine::Application application;
  // Captured by reference, so setting it later changes what the installed opener answers.
  bool works = false;
  application.SetOpener([&](const std::string&) { return works; });
  const test::QuietLog quiet;
  application.OpenWebPage("https://example.com");
  application.OpenWebPage("file:///etc/passwd");
  works = true;
  application.OpenWebPage("https://example.com");
  // The first call fails in the opener and counts 1, the file address is refused and adds nothing,
  // and the last call succeeds, which leaves the total at 1.
  EXPECT_EQ(application.FailedOpens(), 1u);
  int error = 0;
  EXPECT_FALSE(engine::SpawnDetached("/nonexistent/opener", {"x"}, &error));
  EXPECT_EQ(error, ENOENT);
}

// The system opener takes the first of its programs installed on PATH; with none it says so.
TEST(Application, TheSystemOpenerFallsBackToTheNextInstalledOpener) {
  const test::TemporaryFolder temporary;
  const std::filesystem::path& folder = temporary.Path();
  std::filesystem::create_directories(folder / "bin");
  const auto opened = folder / "opened.txt";
  // Copied into a string because the pointer from getenv may not survive the setenv below.
  const std::optional<std::string> path =
      std::getenv("PATH") ? std::optional<std::string>(std::getenv("PATH")) : std::nullopt;
  std::vector<std::string> lines;
  const test::LogHook hook{
      [&](engine::log::Level, std::string_view, std::string_view message) { lines.emplace_back(message); }};
  ::setenv("PATH", (folder / "bin").c_str(), 1);
  // PATH now holds just the empty bin folder, so no opener can be found, whatever the machine has
  // installed.
  EXPECT_FALSE(engine::OpenWithSystemOpener("https://example.com"));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines.front().find("no web page opener is installed"), std::string::npos) << lines.front();
  {
    // The inner block closes the stream, so the script is complete on disk before it is run. It
    // calls mv by its full path because PATH has no system folders, and it writes to tmp first so
    // that opened.txt appears with its content already in it.
    std::ofstream script(folder / "bin" / "sensible-browser");
    script << "#!/bin/sh\necho \"$1\" > '" << (folder / "tmp").string() << "' && /bin/mv '"
           << (folder / "tmp").string() << "' '" << opened.string() << "'\n";
  }
  std::filesystem::permissions(folder / "bin" / "sensible-browser", std::filesystem::perms::owner_all);
  const bool started = engine::OpenWithSystemOpener("https://example.com/privacy");
  // PATH is put back before the checks; the started script already has its own copy of the
  // environment.
  if (path) {
    ::setenv("PATH", path->c_str(), 1);
  } else {
    ::unsetenv("PATH");
  }
  EXPECT_TRUE(started);
  // Waits at most 500 times 10 ms, about 5 seconds. If the file never comes, address stays empty
  // and the comparison fails.
  for (int wait = 0; wait < 500 && !std::filesystem::exists(opened); ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::ifstream in(opened);
  std::string address;
  in >> address;
  EXPECT_EQ(address, "https://example.com/privacy");
}

TEST(Application, HeadlessLoopRunsTheFrameCountOrUntilQuit) {
  struct Quitter : engine::Behaviour {
    engine::Application* application = nullptr;
    int updates = 0;
    void Update() override {
      // The count is raised before the test, so Quit comes during the tenth update and that frame
      // is still counted in the result.
      if (++updates == 10) application->Quit();
    }
  };
  engine::World world;
  engine::Application application;
  EXPECT_EQ(engine::RunHeadless(world, application, {.frames = 600}), 600);
  // 600 frames make 10 seconds of game time, a step of 1/60 second per frame.
  EXPECT_NEAR(world.GetTime().gameTime, 10.0, 1e-3);
  auto& quitter = world.CreateObject("quitter").AddComponent<Quitter>();
  quitter.application = &application;
  // Without a frame count only Quit ends the loop. The result counts this run alone: 10, not 610,
  // though the world is the same.
  EXPECT_EQ(engine::RunHeadless(world, application, {}), 10);
}

TEST(Application, PauseNotificationsArriveOncePerChange) {
  struct Listener : engine::Behaviour {
    std::vector<bool> seen;
    void OnApplicationPause(bool paused) override { seen.push_back(paused); }
  };
  engine::World world;
  engine::Application application;
  auto& listener = world.CreateObject("listener").AddComponent<Listener>();
  application.NotifyPause(world, true);
  // Repeats the state already reported, so the listener must not hear it again.
  application.NotifyPause(world, true);
  application.NotifyPause(world, false);
  EXPECT_THAT(listener.seen, ::testing::ElementsAre(true, false));
}

TEST(Application, DataFolderIsCreatedPrivate) {
  const test::TemporaryFolder temporary;
  const auto folder = temporary.Path() / "d";
  ASSERT_TRUE(engine::EnsureDataFolder(folder));
  const auto permissions = std::filesystem::status(folder).permissions();
  // The mask keeps the nine permission bits, which must be exactly 0700; a folder made as 0755
  // would fail.
  EXPECT_EQ(permissions & std::filesystem::perms::all, std::filesystem::perms::owner_all);
}

// A file some library opened without close-on-exec still does not reach the web-page opener.
TEST(Application, TheOpenerInheritsNoDescriptorButTheStandardThree) {
  const test::TemporaryFolder temporary;
  const std::filesystem::path& folder = temporary.Path();
  // Opened without O_CLOEXEC, so the descriptor would survive exec unless SpawnDetached deals with
  // it.
  const int leaky = ::open((folder / "open.txt").c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(leaky, 3);
  const auto answer = folder / "answer.txt";
  // The shell looks up the descriptor number in its own /proc entry. The answer is moved into
  // place so that the poll can't read a half-written file.
  const std::string script = "if [ -e /proc/self/fd/" + std::to_string(leaky) +
                             " ]; then r=inherited; else r=closed; fi; " + "echo $r > '" +
                             (folder / "tmp").string() + "' && mv '" + (folder / "tmp").string() + "' '" +
                             answer.string() + "'";
  ASSERT_TRUE(engine::SpawnDetached("sh", {"-c", script}));
  for (int wait = 0; wait < 500 && !std::filesystem::exists(answer); ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::close(leaky);
  std::ifstream in(answer);
  std::string result;
  in >> result;
  EXPECT_EQ(result, "closed");
}

// Without HOME or XDG_DATA_HOME the user database names the home folder; never a relative folder.
TEST(Application, DefaultDataFolderIsAbsoluteWithoutHomeInTheEnvironment) {
  // Tells an unset variable (nullopt) from one set to an empty string, and copies the value before
  // it is changed.
  const auto keep = [](const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  };
  const auto home = keep("HOME"), xdg = keep("XDG_DATA_HOME");
  unsetenv("XDG_DATA_HOME");
  // HOME is tried unset, empty and relative. The cast gives the list a single element type, which
  // a bare nullptr beside string literals would not.
  for (const char* value : {static_cast<const char*>(nullptr), "", "relative/home"}) {
    if (value) {
      setenv("HOME", value, 1);
    } else {
      unsetenv("HOME");
    }
    const std::filesystem::path folder = engine::DefaultDataFolder();
    EXPECT_TRUE(folder.empty() || folder.is_absolute()) << folder;
    // The exact path is checked only if the user database gives an absolute home; otherwise an
    // empty result is accepted.
    if (const passwd* user = getpwuid(getuid()); user && user->pw_dir && user->pw_dir[0] == '/') {
      EXPECT_EQ(folder, std::filesystem::path(user->pw_dir) / ".local" / "share" / "stomptown");
    }
  }
  // HOME still holds the relative value from the last round, so neither variable offers a usable
  // folder here.
  setenv("XDG_DATA_HOME", "also/relative", 1);
  EXPECT_TRUE(engine::DefaultDataFolder().empty() || engine::DefaultDataFolder().is_absolute());
  if (home) setenv("HOME", home->c_str(), 1);
  if (xdg) {
    setenv("XDG_DATA_HOME", xdg->c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
}

}  // namespace
