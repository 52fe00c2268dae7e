// scenes/screens/parts: the pieces the menu scenes share: the coin label, objects that follow a
// panel's visibility, the turntable, the press sounds and the menu's 3D stage.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/ui/ui.h"
#include "scenes/screens/screens.h"
#include "state/coins.h"

namespace scenes::screens {

// Shows the coin total ("Earning") and every change of it while its object is active.
class CoinLabel final : public engine::Behaviour {
 public:
  engine::Ref<engine::TextLabel> label;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Subscription slot;
};

// Chimes `coin` on its object's AudioSource each time the coin total rises while it is active
// (a reward, the daily calendar, a rewarded ad), never when coins are spent.
class CoinChime final : public engine::Behaviour {
 public:
  engine::AudioClip coin;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Subscription slot;
  std::int32_t heard = 0;  // the total last heard
};

// Objects outside the canvas (3D models) shown exactly while this panel is active.
class ShowWithPanel final : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::Object>> targets;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

// Turns its object about +Y; real time, so it turns on while an ad pauses the game.
class Turntable final : public engine::Behaviour {
 public:
  float degreesPerSecond = 30;

 protected:
  void Update() override;
};

// The scene's sound object (the listener, the menus' music ducking under full-screen ads, the press
// sounds and the coin chime), active unless the player turned the sound off.
engine::Object& BuildSoundObject(engine::World& world, engine::Object& parent,
                                 const ScreenSettings& settings);
// Every button at or below `root` plays the press sound on `sound`'s source.
void AddPressSounds(engine::Object& root, engine::Object& sound, const ScreenSettings& settings);

// The camera, light and floor the turntables stand on; the backdrop of the menu.
void BuildStage(engine::World& world);

// The backdrop of a dialog: opaque and square over the whole window, so the 3D stage behind is
// not drawn while the dialog is open (the menu screens keep 60 fps on a software renderer).
inline constexpr engine::UiColor kDialogBackdrop{0.03f, 0.05f, 0.1f, 1};

// A close button in the top right corner of a panel.
engine::Button& AddCloseButton(engine::World& world, engine::Object& panel);
// The round gold coin beside a coin count.
void AddCoinIcon(engine::World& world, engine::Object& parent, const engine::UiRect& rect);
// A panel's heading `top` below its top edge (a full-screen panel's clears the top banner).
void AddHeading(engine::World& world, engine::Object& panel, const char* text, float top = 110);

}  // namespace scenes::screens
