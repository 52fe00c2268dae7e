// A world with Input and UiSystem and one canvas, plus helpers to place widgets on it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"
#include "tests/support/log_capture.h"
#include "tests/support/recorder.h"

namespace test {

struct UiWorld : ::testing::Test {
  engine::World world;
  engine::Input& input = world.AddSystem(std::make_unique<engine::Input>());
  engine::UiSystem& ui = world.AddSystem(std::make_unique<engine::UiSystem>());
  engine::Object& canvas = MakeCanvas();

  engine::Object& MakeCanvas() {
    engine::Object& root = world.CreateObject("Canvas");
    root.AddComponent<engine::Canvas>();
    return root;
  }

  // A child of `parent` with a fixed rect: `anchor` of the parent, pivot at the same point.
  engine::Object& Place(engine::Object& parent, std::string name, glm::vec2 anchor, glm::vec2 position,
                        glm::vec2 size) {
    engine::Object& object = world.CreateObject(std::move(name), &parent);
    object.AddComponent<engine::UiRect>(engine::UiRect::Fixed(anchor, position, size));
    return object;
  }

  // A button at the centre of `parent`, counting its clicks.
  engine::Button& AddButton(engine::Object& parent, std::string name, glm::vec2 position, glm::vec2 size,
                            int* clicks) {
    auto& button =
        Place(parent, std::move(name), {0.5f, 0.5f}, position, size).AddComponent<engine::Button>();
    button.AddListener([clicks] { ++*clicks; });
    return button;
  }

  void Frame() { world.Frame(kStep); }
};

// Collects log lines while it lives.
struct CapturedLog {
  std::vector<std::string> lines;
  test::LogHook hook{[this](engine::log::Level, std::string_view subsystem, std::string_view message) {
    lines.push_back(std::string(subsystem) + ": " + std::string(message));
  }};
};

}  // namespace test
