// scenes/kit/music: the music and the ambient loops, made from code rather than shipped, since
// half a minute of stereo at 44.1 kHz is megabytes a loop on disk.
//
// Each loop is stereo 44.1 kHz 16-bit, rendered into a ring so that the tails of its last notes
// come back in at its start: it loops without a seam. A loop is made the first time it is asked
// for (a few tens of milliseconds) and kept for the rest of the run; main thread only.
//
// Music: the menus' tune (32 s, C major, 120 beats a minute), the City's (34 s, A minor, 112) and
// the Village's (37 s, F major, 104). Ambience: the City's traffic hum, far horns and pigeons; the
// Village's wind, birdsong and a far-off cow.
//
// MusicDuck lowers a music source under a full-screen ad and while any of its panels is shown
// (the level's pause panel), and brings it back afterwards, in about a third of a second each way
// on real time (a paused game has its time scale at 0).
#pragma once

#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "state/progress.h"

namespace scenes::kit {

enum class Tune { Menu, City, Village };
const engine::AudioClip& MusicLoop(Tune tune);
const engine::AudioClip& AmbientLoop(state::Map map);

inline constexpr float kMusicVolume = 0.35f;
inline constexpr float kAmbientVolume = 0.3f;

class MusicDuck : public engine::Behaviour {
 public:
  engine::Ref<engine::AudioSource> music;
  std::vector<engine::Ref<engine::Object>> panels;  // the music ducks while one is shown
  float volume = kMusicVolume;                      // the music's volume when nothing covers it
  float ducked = 0.3f;                              // the share of it left under a cover

  bool Ducking() const;
  void Awake() override;
  void Update() override;

 private:
  const engine::sdk::AdsSdk* ads = nullptr;  // the world's, looked up at Awake
  float level = 1;                           // the share of `volume` now, easing towards 1 or `ducked`
};

}  // namespace scenes::kit
