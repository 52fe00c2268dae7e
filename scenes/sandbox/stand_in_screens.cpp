// Stand-ins for the menu and result scenes while the sandbox is the whole game: the level's
// buttons and its end load "MainMenu" and "GameOver", and these lead straight back into play.
#include <string>

#include "engine/core/world.h"
#include "engine/ui/ui.h"
#include "gameplay/animal_attack.h"
#include "gameplay/game_controller.h"
#include "scenes/sandbox/detail/build.h"

namespace scenes::sandbox {
namespace {

using engine::UiRect;

// The operation a stand-in's button is bound to.
class SceneLink : public engine::Behaviour {
 public:
  std::string scene;
  // A bound method takes no argument here, so the destination travels in the `scene` field, which
  // is read at the moment of the press.
  void LoadScene_() { GetWorld().LoadScene(scene); }
};

struct Screen {
  std::string title;
  std::string detail;
  std::string button;
};

// Builds one full screen from its three strings: a dark background, two lines of text and a button
// that loads the sandbox. Offsets are measured from the middle of the canvas with y growing
// downwards, so the title at -220 stands above the detail at -60 and the button at 160 lies below
// both.
void BuildScreen(engine::World& world, const Screen& screen) {
  engine::Object& canvas = world.CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  auto& back = canvas.AddComponent<engine::Panel>();
  back.color = {0.07f, 0.1f, 0.16f, 1};
  auto text = [&](const char* name, UiRect rect, const std::string& value, float size,
                  engine::UiColor colour) {
    engine::Object& object = world.CreateObject(name, &canvas);
    object.AddComponent<UiRect>(rect);
    auto& label = object.AddComponent<engine::TextLabel>();
    label.text = value;
    label.fontSize = size;
    label.color = colour;
    label.bold = true;
  };
  text("Title", UiRect::Fixed({0.5f, 0.5f}, {0, -220}, {1600, 180}), screen.title, 130, {1, 0.85f, 0.3f, 1});
  text("Detail", UiRect::Fixed({0.5f, 0.5f}, {0, -60}, {1600, 90}), screen.detail, 54, {1, 1, 1, 1});

  engine::Object& play = world.CreateObject("Play", &canvas);
  play.AddComponent<UiRect>(UiRect::Fixed({0.5f, 0.5f}, {0, 160}, {520, 150}));
  auto& button = play.AddComponent<engine::Button>();
  button.normalColor = {0.86f, 0.18f, 0.14f, 1};
  button.hoverColor = {0.95f, 0.25f, 0.2f, 1};
  button.pressedColor = {0.65f, 0.12f, 0.1f, 1};
  button.cornerRadius = 40;
  auto& link = play.AddComponent<SceneLink>();
  link.scene = kSandboxScene;
  button.Bind(link, &SceneLink::LoadScene_);
  text("Caption", UiRect::Stretch(), screen.button, 60, {1, 1, 1, 1});
}

// Adds the two static score counters, so 120 and 80 read "Score 200". Just the value 1 in GameOver
// counts as completing the level; any other value gives the "CAUGHT!" heading.
Screen ResultScreen() {
  const int score = AnimalAttack::Currentscore + GameController::PropsScore;
  const bool complete = GameController::GameOver == 1;
  return {complete ? "LEVEL COMPLETE!" : "CAUGHT!", "Score " + std::to_string(score), "PLAY AGAIN"};
}

}  // namespace

// ResultScreen is called inside the scene's builder, so the score and outcome are read when
// "GameOver" loads. Calling it here, at registration, would freeze the values from before play
// began.
void RegisterStandInScreens(engine::World& world) {
  world.RegisterScene("MainMenu", [](engine::World& w) { BuildScreen(w, {"STOMPTOWN", "", "PLAY"}); });
  world.RegisterScene("GameOver", [](engine::World& w) { BuildScreen(w, ResultScreen()); });
}

}  // namespace scenes::sandbox
