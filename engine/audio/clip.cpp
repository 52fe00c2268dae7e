// AudioClip: a shared handle to immutable samples.
#include <cassert>
#include <type_traits>

#include "engine/audio/audio.h"
#include "engine/audio/detail/clip_data.h"

namespace engine {

namespace {

// Channels are checked first, so the modulo can't divide by zero. Seven samples in 2 channels fail
// as half a frame is left over; no samples at all pass, and MakeClip handles that case itself.
bool ValidLayout(std::size_t sampleCount, int channels, int sampleRate) {
  return (channels == 1 || channels == 2) && sampleRate >= audio_detail::kMinRate &&
         sampleRate <= audio_detail::kMaxRate && sampleCount % static_cast<std::size_t>(channels) == 0;
}

// Name returns a reference, so an empty handle needs a string that outlives the call.
const std::string& EmptyName() {
  static const std::string empty;
  return empty;
}

// A bad layout asserts in debug builds and gives an empty clip where asserts are compiled out. An
// empty sample list with a valid layout gives an empty clip without asserting.
template <class Sample>
AudioClip MakeClip(std::string name, std::vector<Sample> samples, int channels, int sampleRate) {
  assert(ValidLayout(samples.size(), channels, sampleRate) &&
         "AudioClip::FromSamples: 1 or 2 channels, 8000..192000 Hz, whole frames");
  if (!ValidLayout(samples.size(), channels, sampleRate) || samples.empty()) return {};
  auto data = std::make_shared<AudioClip::Data>();
  data->name = std::move(name);
  data->channels = channels;
  data->sampleRate = sampleRate;
  // Counted before the samples are moved away below: 8 stereo samples make 4 frames.
  data->frames = samples.size() / static_cast<std::size_t>(channels);
  // Just one of the two vectors is filled, and Data::Sample reads the ints whenever floats is
  // empty.
  if constexpr (std::is_same_v<Sample, float>) {
    data->floats = std::move(samples);
  } else {
    data->ints = std::move(samples);
  }
  return audio_detail::ClipAccess::Make(std::move(data));
}

}  // namespace

AudioClip AudioClip::FromSamples(std::string name, std::vector<float> samples, int channels, int sampleRate) {
  return MakeClip(std::move(name), std::move(samples), channels, sampleRate);
}

AudioClip AudioClip::FromSamples(std::string name, std::vector<std::int16_t> samples, int channels,
                                 int sampleRate) {
  return MakeClip(std::move(name), std::move(samples), channels, sampleRate);
}

// Empty takes are dropped first. A single survivor is returned as it is, under its own name, so
// `name` is used only when two or more remain.
AudioClip AudioClip::Takes(std::string name, std::vector<AudioClip> takes) {
  std::erase_if(takes, [](const AudioClip& take) { return take.Empty(); });
  if (takes.empty()) return {};
  if (takes.size() == 1) return takes.front();
  // Copies the first take's samples too, so code that knows nothing of takes can play the result
  // as a plain clip.
  auto data = std::make_shared<AudioClip::Data>(*takes.front().data);
  data->name = std::move(name);
  data->takes.clear();
  // A take that itself has takes is cut down to its first, which keeps the list one level deep.
  for (const AudioClip& take : takes) data->takes.push_back(take.TakeCount() > 1 ? take.Take(0) : take);
  return audio_detail::ClipAccess::Make(std::move(data));
}

// 0 for an empty handle, 1 for a plain clip, which counts as its own only take.
std::size_t AudioClip::TakeCount() const {
  if (!data) return 0;
  return data->takes.empty() ? 1 : data->takes.size();
}

AudioClip AudioClip::Take(std::size_t index) const {
  if (index >= TakeCount()) return {};
  return data->takes.empty() ? *this : data->takes[index];
}

const std::string& AudioClip::Name() const { return data ? data->name : EmptyName(); }
int AudioClip::Channels() const { return data ? data->channels : 0; }
int AudioClip::SampleRate() const { return data ? data->sampleRate : 0; }
std::size_t AudioClip::FrameCount() const { return data ? data->frames : 0; }
// In seconds: 22050 frames at 44100 Hz give 0.5. For a clip of takes this is the first take's
// length.
double AudioClip::Length() const { return data ? static_cast<double>(data->frames) / data->sampleRate : 0.0; }

std::span<const float> AudioClip::FloatSamples() const {
  return data ? std::span<const float>(data->floats) : std::span<const float>();
}

std::span<const std::int16_t> AudioClip::Int16Samples() const {
  return data ? std::span<const std::int16_t>(data->ints) : std::span<const std::int16_t>();
}

// Out-of-range frames and channels read as silence instead of indexing past the vector.
float AudioClip::SampleAt(std::size_t frame, int channel) const {
  if (!data || frame >= data->frames || channel < 0 || channel >= data->channels) return 0;
  return data->Sample(frame, channel);
}

}  // namespace engine
