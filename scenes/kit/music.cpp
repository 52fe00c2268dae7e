// The loops: a small sequencer over a handful of synthesised instruments. Every note is rendered
// once (by instrument, pitch and length) and then added into a stereo ring at each of its places.
#include "scenes/kit/music.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <optional>
#include <tuple>

#include "engine/core/world.h"
#include "engine/sdk/ads_sdk.h"

namespace scenes::kit {
namespace {

constexpr int kRate = 44100;
constexpr float kTau = 2 * std::numbers::pi_v<float>;

// ---- Building blocks

class Random {
 public:
  // The low bit is forced on because a xorshift generator stuck at state 0 would return 0 for
  // ever. Seeds that differ only in that bit, such as 10 and 11, therefore give the same sequence.
  explicit Random(std::uint32_t seed) : state(seed | 1u) {}
  float Next() {  // [0, 1)
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // The top 24 bits fit a float exactly, so the largest result is 1 - 2^-24 and never rounds up
    // to 1.
    return static_cast<float>(state >> 8) * (1.0f / 16777216.0f);
  }
  float Between(float low, float high) { return low + (high - low) * Next(); }
  // The remainder keeps the result within 0..count - 1 whatever the float product rounds to; count
  // must be above 0.
  int Below(int count) { return static_cast<int>(Next() * static_cast<float>(count)) % count; }

 private:
  std::uint32_t state;
};

using Mono = std::vector<float>;

// Equal temperament from A at note 69 = 440 Hz, doubling every 12 notes: note 57 gives 440 * 2^-1
// = 220 Hz.
float Frequency(int midi) { return 440.0f * std::exp2(static_cast<float>(midi - 69) / 12.0f); }
// Rounds down to whole frames.
std::size_t Frames(double seconds) { return static_cast<std::size_t>(seconds * kRate); }

// A one-pole low-pass, in place.
void LowPass(Mono& samples, float cutoff) {
  // The share of the gap to the input closed at each sample, between 0 and 1, so the filter cannot
  // run away. A cutoff of 1800 Hz gives 1 - exp(-0.256), about 0.23.
  const float k = 1 - std::exp(-kTau * cutoff / kRate);
  float y = 0;
  for (float& x : samples) x = y += k * (x - y);
}

// The same over a ring: the filter runs round once to settle, so the end leads into the start.
void LowPassRing(Mono& samples, float cutoff) {
  const float k = 1 - std::exp(-kTau * cutoff / kRate);
  float y = 0;
  // This pass only brings y to the value it has at the end of the ring; the samples are written by
  // the next one.
  for (const float x : samples) y += k * (x - y);
  for (float& x : samples) x = y += k * (x - y);
}

// Linear attack, exponential decay, a short release so nothing ends on a step.
void Envelope(Mono& samples, float attack, float decay) {
  // At least one frame, as the gain is divided by it.
  const std::size_t rise = std::max<std::size_t>(1, Frames(attack));
  // 12 ms is 529 frames. A shorter sound fades over its whole length, and an empty one skips the
  // loop, so the division by fall is never reached with 0.
  const std::size_t fall = std::min<std::size_t>(samples.size(), Frames(0.012));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    float gain = i < rise ? static_cast<float>(i) / static_cast<float>(rise)
                          : std::exp(-decay * static_cast<float>(i - rise) / kRate);
    const std::size_t left = samples.size() - i;
    if (left < fall) gain *= static_cast<float>(left) / static_cast<float>(fall);
    samples[i] *= gain;
  }
}

// ---- Instruments: each renders one note of `seconds` at `freq` as mono samples.

enum class Voice { Lead, Flute, Bass, Pad, Pluck, Kick, Snare, Hat };

// The phase counts cycles, not radians, and is wrapped into 0..1 after each step: the shapes
// expect that range, and a small value keeps its float precision through a long note.
Mono Oscillate(float freq, double seconds, float (*shape)(float phase)) {
  Mono out(Frames(seconds));
  float phase = 0;
  for (float& sample : out) {
    sample = shape(phase);
    phase += freq / kRate;
    phase -= std::floor(phase);
  }
  return out;
}

float Sine(float phase) { return std::sin(kTau * phase); }
// Starts at 1, falls to -1 at half a cycle and climbs back.
float Triangle(float phase) { return 4 * std::abs(phase - 0.5f) - 1; }
float Saw(float phase) { return 2 * phase - 1; }
float Pulse(float phase) { return phase < 0.3f ? 1.0f : -1.0f; }

// Drums ignore `freq` and `seconds` and have lengths of their own. Only the flute, snare and hat
// draw from `random`, so their noise depends on the order in which notes are first rendered, which
// is the same on each run for a given song.
Mono Render(Voice voice, float freq, double seconds, Random& random) {
  Mono out;
  switch (voice) {
    case Voice::Lead:
      out = Oscillate(freq, seconds, &Pulse);
      LowPass(out, 3200);
      Envelope(out, 0.006f, 2.5f);
      return out;
    case Voice::Flute: {
      out = Oscillate(freq, seconds, &Sine);
      Mono breath = Oscillate(freq * 2, seconds, &Triangle);
      for (std::size_t i = 0; i < out.size(); ++i) {
        // A 5.5 Hz swing of 4% in loudness; the pitch itself stays steady.
        const float vibrato = 1 + 0.04f * std::sin(kTau * 5.5f * static_cast<float>(i) / kRate);
        out[i] = (out[i] + 0.25f * breath[i] + 0.05f * random.Between(-1, 1)) * vibrato;
      }
      Envelope(out, 0.04f, 1.2f);
      return out;
    }
    case Voice::Bass: {
      out = Oscillate(freq, seconds, &Triangle);
      const Mono sub = Oscillate(freq / 2, seconds, &Sine);
      for (std::size_t i = 0; i < out.size(); ++i) out[i] = 0.7f * out[i] + 0.5f * sub[i];
      Envelope(out, 0.004f, 3);
      return out;
    }
    case Voice::Pad: {
      out.assign(Frames(seconds), 0);
      // Three saws 0.4% apart drift in and out of phase, which gives a slow shimmer: at 220 Hz
      // neighbours beat about 0.9 times a second. Dividing each by 3 keeps the sum within -1..1.
      for (float detune : {0.996f, 1.0f, 1.004f}) {
        const Mono saw = Oscillate(freq * detune, seconds, &Saw);
        for (std::size_t i = 0; i < out.size(); ++i) out[i] += saw[i] / 3;
      }
      LowPass(out, 1100);
      LowPass(out, 1600);
      Envelope(out, 0.35f, 0.6f);
      return out;
    }
    case Voice::Pluck:
      out = Oscillate(freq, seconds, &Saw);
      LowPass(out, 1800);
      Envelope(out, 0.002f, 9);
      return out;
    case Voice::Kick: {
      out.assign(Frames(0.3), 0);
      float phase = 0;
      for (std::size_t i = 0; i < out.size(); ++i) {
        // The pitch drops from 135 Hz towards 45 Hz. The phase is summed sample by sample because
        // the frequency changes; multiplying the current frequency by the time would bend the
        // sweep.
        phase += (45 + 90 * std::exp(-30.0f * static_cast<float>(i) / kRate)) / kRate;
        out[i] = std::sin(kTau * phase);
      }
      Envelope(out, 0.001f, 14);
      return out;
    }
    case Voice::Snare: {
      out.assign(Frames(0.2), 0);
      for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = 0.8f * random.Between(-1, 1) + 0.4f * std::sin(kTau * 185 * static_cast<float>(i) / kRate);
      LowPass(out, 5000);
      Envelope(out, 0.001f, 22);
      return out;
    }
    case Voice::Hat: {
      out.assign(Frames(0.05), 0);
      float low = 0;
      for (float& sample : out) {
        const float white = random.Between(-1, 1);
        low += 0.3f * (white - low);
        sample = white - low;  // what is left above the low-pass: the hiss
      }
      Envelope(out, 0.0005f, 90);
      return out;
    }
  }
  return out;
}

// ---- The ring the loop is mixed into

struct Ring {
  // Both sides have the same length, which Add and Clip rely on as they take it from `left` alone.
  Mono left, right;
  explicit Ring(std::size_t frames) : left(frames, 0), right(frames, 0) {}
  // `pan` -1 left .. 1 right; past the end the sound comes back in at the start.
  void Add(const Mono& sound, std::size_t at, float gain, float pan) {
    // Equal-power panning: the squares of both gains add up to gain squared, so a sound keeps its
    // loudness wherever it is placed. Centre gives each side about 0.71 of the gain. A pan outside
    // -1..1 would take the root of a negative number.
    const float leftGain = gain * std::sqrt((1 - pan) / 2), rightGain = gain * std::sqrt((1 + pan) / 2);
    for (std::size_t i = 0; i < sound.size(); ++i) {
      // The ring must not be empty. A sound longer than the ring goes round it more than once.
      const std::size_t to = (at + i) % left.size();
      left[to] += sound[i] * leftGain;
      right[to] += sound[i] * rightGain;
    }
  }
  engine::AudioClip Clip(std::string name) const {
    // The tiny floor keeps a silent ring from dividing by zero below.
    float peak = 1e-6f;
    for (std::size_t i = 0; i < left.size(); ++i)
      peak = std::max({peak, std::abs(left[i]), std::abs(right[i])});
    // The loudest sample of either side lands at 90% of full scale. One factor serves both sides
    // so the panning holds, and gains passed to Add therefore set only the balance between sounds,
    // not the final level.
    const float scale = 0.9f / peak * 32767;
    std::vector<std::int16_t> samples(left.size() * 2);
    for (std::size_t i = 0; i < left.size(); ++i) {
      samples[2 * i] = static_cast<std::int16_t>(std::lround(left[i] * scale));
      samples[2 * i + 1] = static_cast<std::int16_t>(std::lround(right[i] * scale));
    }
    return engine::AudioClip::FromSamples(std::move(name), std::move(samples), 2, kRate);
  }
};

// Notes rendered once and placed many times.
class NoteCache {
 public:
  explicit NoteCache(std::uint32_t seed) : random(seed) {}
  // The returned reference stays good while more notes are added, since a map does not move its
  // entries. The tempo is not part of the key, so one cache must serve one tempo; MakeSong makes a
  // new one for each song.
  const Mono& Get(Voice voice, int midi, double beats, double beatSeconds) {
    // Lengths are keyed in eighths of a beat: 0.95 beats gives 7.6, so 8, and 0.475 gives 4.
    // Lengths that round alike share the first one rendered.
    const auto key = std::make_tuple(voice, midi, static_cast<int>(std::lround(beats * 8)));
    auto found = notes.find(key);
    if (found == notes.end())
      found = notes.emplace(key, Render(voice, Frequency(midi), beats * beatSeconds, random)).first;
    return found->second;
  }

 private:
  Random random;
  std::map<std::tuple<Voice, int, int>, Mono> notes;
};

// ---- The songs

struct Chord {
  int root;                  // midi note of the bass
  std::array<int, 3> tones;  // midi notes of the chord, around middle C
};
// The songs below fill these fields by position, so reordering them means reordering every song.
// The progression repeats every four bars.
struct Song {
  const char* name;
  double bpm;
  int bars;  // 4 beats each
  std::array<Chord, 4> progression;
  std::array<int, 7> scale;  // midi notes of one octave the melody walks on
  Voice lead;
  Voice comp;          // the chords: sustained pads or off-beat plucks
  bool backbeat;       // kick and snare, or a folk oom-pah
  std::uint32_t seed;  // the melody's
};

constexpr Song kMenuSong{"menu_music",
                         120,
                         16,
                         {{{48, {60, 64, 67}}, {43, {59, 62, 67}}, {45, {60, 64, 69}}, {41, {60, 65, 69}}}},
                         {72, 74, 76, 77, 79, 81, 83},
                         Voice::Lead,
                         Voice::Pluck,
                         true,
                         11};
constexpr Song kCitySong{"city_music",
                         112,
                         16,
                         {{{45, {57, 60, 64}}, {41, {57, 60, 65}}, {48, {55, 60, 64}}, {43, {55, 59, 62}}}},
                         {69, 71, 72, 74, 76, 77, 79},
                         Voice::Lead,
                         Voice::Pad,
                         true,
                         23};
// The scale ends on 82 rather than 83 because F major has a B flat.
constexpr Song kVillageSong{
    "village_music",
    104,
    16,
    {{{41, {57, 60, 65}}, {46, {58, 62, 65}}, {48, {55, 60, 64}}, {41, {57, 60, 65}}}},
    {72, 74, 76, 77, 79, 81, 82},
    Voice::Flute,
    Voice::Pluck,
    false,
    37};

// One bar's melody: (beat, length in beats, scale step) from a few rhythms, on steps near the
// chord's, so it stays in key and close to the harmony.
struct Note {
  double beat, length;
  int step;
};
// A random walk over scale steps that starts on the chord's step. Whatever the walk reached, the
// last note is replaced by the chord's step or the one two above it.
std::vector<Note> MelodyBar(Random& random, int chordStep) {
  static const std::vector<std::vector<std::pair<double, double>>> kRhythms = {
      {{0, 1}, {1, 0.5}, {1.5, 0.5}, {2, 1}, {3, 1}},
      {{0, 0.5}, {0.5, 0.5}, {1, 1}, {2, 0.5}, {2.5, 0.5}, {3, 1}},
      {{0, 1.5}, {1.5, 0.5}, {2, 2}},
      {{0.5, 0.5}, {1, 0.5}, {1.5, 0.5}, {2, 1}, {3, 0.5}, {3.5, 0.5}},
  };
  std::vector<Note> bar;
  int step = chordStep;
  // The bound must equal the number of rhythms above.
  for (const auto& [beat, length] : kRhythms[static_cast<std::size_t>(random.Below(4))]) {
    bar.push_back({beat, length, step});
    // Moves by -2 to 2 steps; the clamp keeps the walk from going below the scale, which ScaleNote
    // could not index.
    step = std::clamp(step + random.Below(5) - 2, 0, 9);
  }
  bar.back().step = chordStep + (random.Below(2) == 0 ? 0 : 2);  // each bar lands on a chord tone
  return bar;
}

// Steps past the seventh carry on an octave up: in the menu song step 7 is 72 + 12 = 84. The step
// must not be negative.
int ScaleNote(const Song& song, int step) {
  return song.scale[static_cast<std::size_t>(step % 7)] + 12 * (step / 7);
}

void AddDrums(const Song& song, Ring& ring, NoteCache& cache, std::size_t barStart, std::size_t beatFrames,
              double beatSeconds, bool fill) {
  for (int eighth = 0; eighth < 8; ++eighth) {
    // Multiplying before halving keeps the even eighths exactly on the beat even when beatFrames
    // is odd.
    const std::size_t at = barStart + static_cast<std::size_t>(eighth) * beatFrames / 2;
    ring.Add(cache.Get(Voice::Hat, 0, 0.25, beatSeconds), at, eighth % 2 ? 0.10f : 0.16f, 0.35f);
    // Songs without a backbeat get the hat alone, so `fill` changes nothing for them.
    if (!song.backbeat) continue;
    // Kick on beats one and three, snare on two and four; a fill adds a kick just after three and
    // a snare just after four.
    if (eighth == 0 || eighth == 4 || (eighth == 5 && fill))
      ring.Add(cache.Get(Voice::Kick, 0, 1, beatSeconds), at, 0.9f, 0);
    if (eighth == 2 || eighth == 6 || (eighth == 7 && fill))
      ring.Add(cache.Get(Voice::Snare, 0, 1, beatSeconds), at, 0.45f, -0.1f);
  }
}

void AddHarmony(const Song& song, const Chord& chord, Ring& ring, NoteCache& cache, std::size_t barStart,
                std::size_t beatFrames, double beatSeconds) {
  // In the folk style the bass on beat three is the fifth above the root: 41 + 7 = 48.
  for (int beat = 0; beat < 4; ++beat) {
    const std::size_t at = barStart + static_cast<std::size_t>(beat) * beatFrames;
    // Folk: the bass on one and three, chords on two and four; otherwise the bass on every beat.
    if (song.backbeat || beat % 2 == 0)
      ring.Add(cache.Get(Voice::Bass, chord.root + (beat == 2 && !song.backbeat ? 7 : 0), 0.9, beatSeconds),
               at, 0.55f, 0);
    if (song.comp == Voice::Pluck && (song.backbeat ? true : beat % 2 == 1)) {
      // With a backbeat the chord falls halfway between beats; in the folk style it falls on the
      // beat itself.
      const std::size_t offBeat = at + (song.backbeat ? beatFrames / 2 : 0);
      for (std::size_t tone = 0; tone < chord.tones.size(); ++tone)
        ring.Add(cache.Get(Voice::Pluck, chord.tones[tone], 0.45, beatSeconds), offBeat, 0.10f,
                 -0.5f + 0.5f * static_cast<float>(tone));
    }
  }
  // One pad chord lasts the whole bar, its three tones spread from left to right.
  if (song.comp == Voice::Pad)
    for (std::size_t tone = 0; tone < chord.tones.size(); ++tone)
      ring.Add(cache.Get(Voice::Pad, chord.tones[tone], 4, beatSeconds), barStart, 0.16f,
               -0.6f + 0.6f * static_cast<float>(tone));
}

// The step of the scale nearest the chord's top tone, for the melody to land on.
int ChordStep(const Song& song, const Chord& chord) {
  // The chord tones lie an octave below the melody's scale, hence the + 12. In the menu song a top
  // tone of 67 looks for 79 and finds step 4. On a tie the lower step wins.
  int best = 0;
  for (int step = 0; step < 10; ++step)
    if (std::abs(ScaleNote(song, step) - (chord.tones[2] + 12)) <
        std::abs(ScaleNote(song, best) - (chord.tones[2] + 12)))
      best = step;
  return best;
}

engine::AudioClip MakeSong(const Song& song) {
  const double beatSeconds = 60.0 / song.bpm;
  // Everything is placed in multiples of this whole number, so the ring holds exactly the song's
  // beats. At 104 beats a minute 25442.3 frames become 25442, and the small loss of tempo cannot
  // build up into a gap at the loop point.
  const std::size_t beatFrames = Frames(beatSeconds);
  Ring ring(beatFrames * 4 * static_cast<std::size_t>(song.bars));
  NoteCache cache(song.seed);
  // The melody has its own generator, so rendering more or fewer noisy notes never changes the
  // tune.
  Random random(song.seed);
  // Two four-bar phrases, A and B, laid out intro (drums and chords), A, B, A again with a fill.
  std::array<std::vector<Note>, 8> phrases;
  // Bars 0 to 3 are phrase A; 4 to 7 are B, over the same chords but started two scale steps
  // higher.
  for (std::size_t bar = 0; bar < phrases.size(); ++bar)
    phrases[bar] = MelodyBar(random, ChordStep(song, song.progression[bar % 4]) + (bar >= 4 ? 2 : 0));
  for (int bar = 0; bar < song.bars; ++bar) {
    const std::size_t barStart = static_cast<std::size_t>(bar) * 4 * beatFrames;
    const Chord& chord = song.progression[static_cast<std::size_t>(bar % 4)];
    // True for bars 3, 7, 11 and 15, so each four-bar section ends with a fill where the song has
    // a backbeat.
    AddDrums(song, ring, cache, barStart, beatFrames, beatSeconds, bar % 4 == 3);
    AddHarmony(song, chord, ring, cache, barStart, beatFrames, beatSeconds);
    if (bar < 4) continue;  // the intro leaves the tune out
    // Bars 8 to 11 take phrase B: bar 9 gives 1 + 4 = 5. The other bars after the intro take A.
    const std::vector<Note>& phrase = phrases[static_cast<std::size_t>(bar % 4 + (bar / 4 == 2 ? 4 : 0))];
    for (const Note& note : phrase)
      ring.Add(cache.Get(song.lead, ScaleNote(song, note.step), note.length * 0.95, beatSeconds),
               barStart + static_cast<std::size_t>(note.beat * static_cast<double>(beatFrames)), 0.2f, 0.15f);
  }
  return ring.Clip(song.name);
}

// ---- Ambience

constexpr double kAmbientSeconds = 24;

// Noise through two low-passes, its loudness swelling slowly: traffic or wind.
void AddRumble(Ring& ring, Random& random, float cutoff, float swell, float gain) {
  // Each side gets noise and a swell phase of its own, which makes the rumble sound wide instead
  // of coming from the middle.
  for (Mono* side : {&ring.left, &ring.right}) {
    Mono noise(side->size());
    for (float& sample : noise) sample = random.Between(-1, 1);
    LowPassRing(noise, cutoff);
    // The second pass makes the cut above the cutoff steeper.
    LowPassRing(noise, cutoff);
    const float phase = random.Between(0, kTau);
    for (std::size_t i = 0; i < noise.size(); ++i) {
      // A whole number of swells over the loop, so the loop point is seamless.
      const float t = static_cast<float>(i) / static_cast<float>(noise.size());
      (*side)[i] += gain * noise[i] * (0.7f + 0.3f * std::sin(kTau * swell * t + phase));
    }
  }
}

// A short rising or falling whistle: a bird's chirp, a pigeon's coo, a horn.
Mono Glide(float from, float to, double seconds, float (*shape)(float), float cutoff) {
  Mono out(Frames(seconds));
  float phase = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(out.size());
    // The frequency moves evenly from `from` to `to`, and adding it to the phase keeps the wave
    // unbroken as it does.
    phase += (from + (to - from) * t) / kRate;
    phase -= std::floor(phase);
    out[i] = shape(phase);
  }
  LowPass(out, cutoff);
  // Rise and decay scale with the length, so short and long calls have the same shape: a fifth of
  // the time rising, then down to about exp(-2.4), or 9%, by the end, before the release.
  Envelope(out, static_cast<float>(seconds) * 0.2f, 3 / static_cast<float>(seconds));
  return out;
}

engine::AudioClip MakeCityAmbience() {
  Ring ring(Frames(kAmbientSeconds));
  Random random(71);
  AddRumble(ring, random, 180, 3, 1.0f);
  for (int horn = 0; horn < 3; ++horn) {
    // The horns start within 2 to 4, 9.5 to 11.5 and 17 to 19 seconds, so they never overlap.
    const std::size_t at = Frames(2 + 7.5 * horn + random.Between(0, 2));
    const float pitch = random.Between(330, 420);
    ring.Add(Glide(pitch, pitch * 0.98f, 0.35, &Saw, 1200), at, 0.06f, random.Between(-0.8f, 0.8f));
    // A second tone about a major third higher, panned separately from the first.
    ring.Add(Glide(pitch * 1.26f, pitch * 1.24f, 0.35, &Saw, 1200), at, 0.04f, random.Between(-0.8f, 0.8f));
  }
  for (int coo = 0; coo < 6; ++coo)
    ring.Add(Glide(380, 300, 0.4, &Sine, 900), Frames(random.Between(0, static_cast<float>(kAmbientSeconds))),
             0.05f, random.Between(-1, 1));
  return ring.Clip("city_ambience");
}

engine::AudioClip MakeVillageAmbience() {
  Ring ring(Frames(kAmbientSeconds));
  Random random(83);
  AddRumble(ring, random, 420, 2, 0.8f);
  for (int call = 0; call < 14; ++call) {
    const std::size_t at = Frames(random.Between(0, static_cast<float>(kAmbientSeconds)));
    const float pitch = random.Between(2600, 4200);
    const float pan = random.Between(-1, 1);
    // The limit is drawn again before each chirp. Two chirps are certain, a third follows two
    // times in three, and there are never more than four.
    for (int chirp = 0; chirp < 2 + random.Below(3); ++chirp)
      ring.Add(Glide(pitch, pitch * random.Between(1.1f, 1.4f), 0.07, &Sine, 8000), at + Frames(0.11 * chirp),
               0.05f, pan);
  }
  ring.Add(Glide(150, 110, 1.4, &Saw, 500), Frames(15), 0.09f, -0.6f);  // a cow, far off
  return ring.Clip("village_ambience");
}

}  // namespace

const engine::AudioClip& MusicLoop(Tune tune) {
  static std::array<std::optional<engine::AudioClip>, 3> made;
  // Indexed by the value of Tune, so the order must match the enum, and a new tune needs both
  // arrays enlarged.
  static constexpr std::array<const Song*, 3> kSongs = {&kMenuSong, &kCitySong, &kVillageSong};
  auto& clip = made[static_cast<std::size_t>(tune)];
  // The clip is built in place once and not replaced, so references handed out earlier stay good.
  if (!clip) clip = MakeSong(*kSongs[static_cast<std::size_t>(tune)]);
  return *clip;
}

const engine::AudioClip& AmbientLoop(state::Map map) {
  static std::optional<engine::AudioClip> city, village;
  // Any map other than City gets the village loop.
  auto& clip = map == state::Map::City ? city : village;
  if (!clip) clip = map == state::Map::City ? MakeCityAmbience() : MakeVillageAmbience();
  return *clip;
}

void MusicDuck::Awake() { ads = GetWorld().GetServices().ads; }

// Panels are looked up on each call, so an empty reference or one whose object is gone simply
// counts as not shown.
bool MusicDuck::Ducking() const {
  if (ads && ads->FullScreenAdOnScreen()) return true;
  return std::any_of(panels.begin(), panels.end(), [](const engine::Ref<engine::Object>& panel) {
    const engine::Object* shown = panel.Get();
    return shown && shown->ActiveInHierarchy();
  });
}

void MusicDuck::Update() {
  // The share of volume moved per second: from 1 to 0.3 takes 0.7 / 3, about 0.23 seconds.
  constexpr float kEasePerSecond = 3;
  const float target = Ducking() ? ducked : 1.0f;
  const float step = kEasePerSecond * GetWorld().GetTime().deltaTime;
  // The min and max stop exactly on the target, so the level neither overshoots nor jitters, and
  // the equality test below can be exact.
  const float next = level < target ? std::min(target, level + step) : std::max(target, level - step);
  // At rest the source is left alone, so a change to `volume` or the music's starting volume is
  // not applied here until the level next moves.
  if (next == level) return;
  level = next;
  // The level keeps easing even without a source, so one assigned later picks up at the current
  // share with the next change.
  if (engine::AudioSource* source = music.Get()) source->SetVolume(volume * level);
}

}  // namespace scenes::kit
