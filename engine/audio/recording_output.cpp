// RecordingOutput: the record tests read.
#include <algorithm>

#include "engine/audio/audio.h"

namespace engine {

void RecordingOutput::StartVoice(const VoiceRequest& request) {
  Play play;
  play.id = request.id;
  play.clip = request.clip.Name();
  play.clipData = request.clip;
  play.source = request.source;
  // The path is stored as text now, as the source may no longer be there when the record is read.
  if (AudioSource* source = request.source.Get()) play.sourcePath = source->GetObject().Path();
  play.frame = request.frame;
  // `volume` keeps the starting value, while `currentVolume` follows SetVoiceVolume.
  play.volume = play.currentVolume = request.volume;
  play.pitch = request.pitch;
  play.loop = request.loop;
  // Settled at the start; a later gain change does not alter it.
  play.heard = masterGain > 0;
  plays.push_back(std::move(play));
}

// The pointer goes into `plays`, so it must not be kept across a StartVoice, which may reallocate
// the vector.
RecordingOutput::Play* RecordingOutput::Find(VoiceId id) {
  auto found = std::find_if(plays.begin(), plays.end(), [&](const Play& play) { return play.id == id; });
  return found == plays.end() ? nullptr : &*found;
}

// Marks the play and keeps it in the record.
void RecordingOutput::StopVoice(VoiceId id) {
  if (Play* play = Find(id)) play->stopped = true;
}

void RecordingOutput::SetVoiceVolume(VoiceId id, float volume) {
  if (Play* play = Find(id)) play->currentVolume = volume;
}

std::vector<RecordingOutput::Play> RecordingOutput::HeardPlays() const {
  std::vector<Play> heard;
  std::copy_if(plays.begin(), plays.end(), std::back_inserter(heard),
               [](const Play& play) { return play.heard; });
  return heard;
}

}  // namespace engine
