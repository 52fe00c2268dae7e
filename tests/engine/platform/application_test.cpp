#include "engine/platform/application.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace {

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
  engine::log::SetCapture([](auto...) {});
  for (const Case& c : cases) {
    opened.clear();
    EXPECT_EQ(application.OpenWebPage(c.address), c.opened) << c.address;
    EXPECT_EQ(opened.size(), c.opened ? 1u : 0u) << c.address;
    if (c.opened && !opened.empty()) {
      EXPECT_EQ(opened.front(), c.address);
    }
  }
  engine::log::SetCapture({});
}

TEST(Application, OpenerThatCannotStartIsAFailureNotACrash) {
  engine::Application application;
  application.SetOpener([](const std::string&) { return false; });
  engine::log::SetCapture([](auto...) {});
  EXPECT_FALSE(application.OpenWebPage("https://example.com"));
  engine::log::SetCapture({});
  EXPECT_FALSE(engine::SpawnDetached("/nonexistent/opener", {"x"}));
}

TEST(Application, HeadlessLoopRunsTheFrameCountOrUntilQuit) {
  struct Quitter : engine::Behaviour {
    engine::Application* application = nullptr;
    int updates = 0;
    void Update() override {
      if (++updates == 10) application->Quit();
    }
  };
  engine::World world;
  engine::Application application;
  EXPECT_EQ(engine::RunHeadless(world, application, {.frames = 600}), 600);
  EXPECT_NEAR(world.GetTime().gameTime, 10.0, 1e-3);
  auto& quitter = world.CreateObject("quitter").AddComponent<Quitter>();
  quitter.application = &application;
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
  application.NotifyPause(world, true);
  application.NotifyPause(world, false);
  EXPECT_THAT(listener.seen, ::testing::ElementsAre(true, false));
}

TEST(Application, DataFolderIsCreatedPrivate) {
  const auto folder =
      std::filesystem::temp_directory_path() / ("stomptown-test-" + std::to_string(::getpid())) / "d";
  ASSERT_TRUE(engine::EnsureDataFolder(folder));
  const auto permissions = std::filesystem::status(folder).permissions();
  EXPECT_EQ(permissions & std::filesystem::perms::all, std::filesystem::perms::owner_all);
  std::filesystem::remove_all(folder.parent_path());
}

// A file some library opened without close-on-exec still does not reach the web-page opener.
TEST(Application, TheOpenerInheritsNoDescriptorButTheStandardThree) {
  const auto folder =
      std::filesystem::temp_directory_path() / ("stomptown-spawn-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const int leaky = ::open((folder / "open.txt").c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(leaky, 3);
  const auto answer = folder / "answer.txt";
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
  std::filesystem::remove_all(folder);
}

}  // namespace
