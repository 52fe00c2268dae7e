// The replay file: a 24-byte header, then the body, compressed with zlib.
//
//   header: "STOMPRPL", version (u16 LE), 0 (u16), body bytes (u32 LE), raw body bytes (u32 LE),
//           CRC-32 of the body bytes (u32 LE)
//   body:   summary, input names, start state, frames, input events, checks, analytics events, end
//
// Numbers in the body are LEB128 varints (signed ones zigzagged), floats their raw bits, texts a
// length and bytes. A frame is one flag byte saying which of its values differ from the frame
// before (frame time, each axis, the buttons), then those values: a level of 60 s in which the
// stick stays put costs about a byte a frame before compression. Frame numbers of events and
// checks are the distance from the one before.
#include <zlib.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "replay/replay.h"

namespace replay {
namespace {

// Listed as single characters so that sizeof kMagic is exactly 8, with no terminating zero; Encode
// and Decode both use that size.
constexpr char kMagic[8] = {'S', 'T', 'O', 'M', 'P', 'R', 'P', 'L'};
// 8 + 2 + 2 + 4 + 4 + 4. Decode's fixed offsets (8, 12, 16, 20) follow from the same layout, so a
// change here has to reach them and Encode together.
constexpr std::size_t kHeaderBytes = 24;
// Far above any level (a 10-minute level is about 50 KB of body); a larger count is damage.
constexpr std::uint32_t kLargestRawBody = 64u << 20;
constexpr std::size_t kLargestText = 4096;
// The axis bits start at bit 1, so four axes take bits 1 to 4 of the flag byte. A sixth axis would
// land on bit 6, which is kButtons.
constexpr std::size_t kMostAxes = 4;
// The button masks are read into 16-bit values, one bit for each name.
constexpr std::size_t kMostButtons = 16;
constexpr float kLongestFrame = 0.25f;  // the engine's own clamp

// Frame flag bits.
constexpr std::uint8_t kTimeChanged = 1;
// Axis 0 is flag 2 and axis 3 is flag 16.
constexpr std::uint8_t kAxisChanged = 2;       // << axis index
constexpr std::uint8_t kButtons = 1 << 6;      // some button pressed in this frame
constexpr std::uint8_t kHeldChanged = 1 << 7;  // the buttons held are not the frame before's

// Appends values to one string with no tags or field names between them. What a byte means follows
// from its position alone, so Reader must be asked for the same types in the same order.
class Writer {
 public:
  void Byte(std::uint8_t value) { out.push_back(static_cast<char>(value)); }
  // Writes seven bits a byte, lowest first, with the high bit set on all bytes but the last. 300
  // becomes 0xAC 0x02: the low seven bits 0x2C with the high bit added, then 300 >> 7 = 2.
  void Unsigned(std::uint64_t value) {
    while (value >= 0x80) {
      Byte(static_cast<std::uint8_t>(value | 0x80));
      value >>= 7;
    }
    Byte(static_cast<std::uint8_t>(value));
  }
  // Folds the sign into the lowest bit so that small negative numbers stay short: 0, -1, 1, -2
  // become 0, 1, 2, 3. For a negative value the shift by 63 gives all ones, which inverts the
  // doubled value: -3 becomes -6, then 5.
  void Signed(std::int64_t value) {
    Unsigned((static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63));
  }
  // Copies the value's memory as it is, in the host's byte order, so a float comes back bit for
  // bit, including the sign of a zero.
  template <class T>
  void Bits(T value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.append(bytes, sizeof(T));
  }
  void Text(std::string_view text) {
    Unsigned(text.size());
    out.append(text);
  }
  std::string out;
};

// Takes values off the front of the body and remembers the first failure. Reads after a failure
// still return something, so the section readers run straight through without testing every call;
// loops test Failed to stop early, and ParseBody reports the error at the end. The position stays
// within the body, which lets the other methods subtract it from the size without wrapping.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : in(bytes) {}

  bool Failed() const { return !error.empty(); }
  const std::string& Error() const { return error; }
  bool AtEnd() const { return at == in.size(); }
  // Keeps the first reason, since later ones are often just consequences of it. The text must not
  // be empty: Failed takes an empty error to mean success.
  void Fail(const std::string& why) {
    if (error.empty()) error = why;
  }

  std::uint8_t Byte() {
    if (at >= in.size()) return Fail("the body ends early"), 0;
    return static_cast<std::uint8_t>(in[at++]);
  }
  std::uint64_t Unsigned() {
    std::uint64_t value = 0;
    // The shifts run 0, 7, up to 63, so a number has at most ten bytes; if the tenth still has its
    // high bit set, the loop falls through to the failure.
    for (int shift = 0; shift < 64; shift += 7) {
      const std::uint8_t byte = Byte();
      value |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
      if (!(byte & 0x80) || Failed()) return value;
    }
    Fail("a number runs past 64 bits");
    return 0;
  }
  // Undoes Writer::Signed: raw 5 gives 2 ^ -1 = -3, and raw 4 gives 2 ^ 0 = 2.
  std::int64_t Signed() {
    const std::uint64_t raw = Unsigned();
    return static_cast<std::int64_t>(raw >> 1) ^ -static_cast<std::int64_t>(raw & 1);
  }
  // A count of things each at least `bytesEach` long: never more than the bytes left can hold.
  std::size_t Count(const char* what, std::size_t bytesEach = 1) {
    const std::uint64_t count = Unsigned();
    // Dividing the bytes left, rather than multiplying the count, cannot overflow. With 10 bytes
    // left and 3 for each item, a count of 3 passes and 4 fails. This also bounds what ReadFrames
    // reserves.
    if (count > (in.size() - at) / bytesEach)
      return Fail(std::string("the count of ") + what + " is too large"), 0;
    return static_cast<std::size_t>(count);
  }
  // Out of range gives low, so the result lies within the bounds even after a failure, and the
  // enum casts made from it stay within their range. Both bounds must fit an int.
  int Int(const char* what, std::int64_t low, std::int64_t high) {
    const std::int64_t value = Signed();
    if (value < low || value > high) {
      Fail(std::string(what) + " is out of range (" + std::to_string(value) + ")");
      return static_cast<int>(low);
    }
    return static_cast<int>(value);
  }
  bool Flag() { return Byte() != 0; }
  template <class T>
  T Bits() {
    T value{};
    if (in.size() - at < sizeof(T)) return Fail("the body ends early"), value;
    std::memcpy(&value, in.data() + at, sizeof(T));
    at += sizeof(T);
    return value;
  }
  double Number(const char* what, double low, double high) {
    const double value = Bits<double>();
    // Written as a negated "in range" because every comparison with NaN is false: NaN fails here,
    // where value < low || value > high would let it through. ReadSeconds and the axis check use
    // the same form.
    if (!(value >= low && value <= high)) Fail(std::string(what) + " is out of range");
    return value;
  }
  std::string Text(const char* what) {
    const std::uint64_t size = Unsigned();
    // The size is compared while still 64 bits wide, before the cast and before at moves, so a
    // huge length cannot wrap into a small one.
    if (size > kLargestText || size > in.size() - at) return Fail(std::string(what) + " is too long"), "";
    std::string text(in.substr(at, static_cast<std::size_t>(size)));
    at += static_cast<std::size_t>(size);
    return text;
  }

 private:
  std::string_view in;
  std::size_t at = 0;
  std::string error;
};

void PutU32(std::string& out, std::uint32_t value) {
  // Low byte first whatever the host's own order: 0x01020304 is written as 04 03 02 01.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}
// The caller makes sure that at + 4 lies within the view; Decode does so by checking the header's
// length first. The step through unsigned char keeps a byte of 0x80 or more from being
// sign-extended over the higher bits.
std::uint32_t GetU32(std::string_view in, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i)
    value |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
  return value;
}

// ---- the body, section by section

bool HasText(InputKind kind) {
  // Decides whether a text follows the event's kind in the body. Body and ParseBody both ask here;
  // if they disagreed about one kind, all the reads after such an event would start at the wrong
  // byte.
  return kind == InputKind::PointerTap || kind == InputKind::TapBetweenFrames ||
         kind == InputKind::WindowResized;
}

void WriteState(Writer& w, const WorldState& state) {
  w.Bits(state.places);
  w.Bits(state.gameTime);
  w.Signed(state.outcome);
  w.Signed(state.propsScore);
  w.Signed(state.currentScore);
  w.Signed(state.coins);
}

// Reads the fields in WriteState's order, for each check and for the end state. The places are a
// raw 64-bit pattern in which any value is accepted; the others are held to a range.
WorldState ReadState(Reader& r) {
  WorldState state;
  state.places = r.Bits<std::uint64_t>();
  state.gameTime = r.Number("a game time", 0, 1e12);
  state.outcome = r.Int("an outcome code", INT32_MIN, INT32_MAX);
  state.propsScore = r.Int("a props score", INT32_MIN, INT32_MAX);
  state.currentScore = r.Int("a prey score", INT32_MIN, INT32_MAX);
  state.coins = r.Int("a coin total", INT32_MIN, INT32_MAX);
  return state;
}

void WriteSdk(Writer& w, const engine::sdk::LocalSdkSettings& sdk) {
  const engine::sdk::LocalAdsSettings& ads = sdk.ads;
  for (double rate : ads.fillRate) w.Bits(rate);
  w.Bits(ads.loadLatency);
  w.Bits(ads.showFailRate);
  w.Bits(ads.rewardAmount);
  w.Text(ads.rewardType);
  w.Bits(ads.adLength);
  w.Signed(static_cast<std::int64_t>(ads.rewardOrder));
  w.Byte(ads.pauseApplication);
  w.Unsigned(ads.seed);
  w.Byte(ads.closesByItself);
  w.Signed(static_cast<std::int64_t>(sdk.analytics.status));
  w.Byte(sdk.analytics.logEventThrows);
  w.Signed(static_cast<std::int64_t>(sdk.consent.status));
  w.Byte(sdk.consent.formAvailable);
  w.Signed(static_cast<std::int64_t>(sdk.consent.errorAt));
  w.Signed(static_cast<std::int64_t>(sdk.consent.headlessChoice));
  w.Byte(sdk.consent.interactive);
}

// Mirrors WriteSdk field by field. The upper bounds of the enum reads are the largest values
// accepted: a new enumerator beyond one of them would be written but refused on reading until its
// bound is raised.
engine::sdk::LocalSdkSettings ReadSdk(Reader& r) {
  engine::sdk::LocalSdkSettings sdk;
  engine::sdk::LocalAdsSettings& ads = sdk.ads;
  for (double& rate : ads.fillRate) rate = r.Number("a fill rate", 0, 1);
  ads.loadLatency = r.Number("the ad latency", 0, 600);
  ads.showFailRate = r.Number("the show failure rate", 0, 1);
  ads.rewardAmount = r.Number("the reward amount", 0, 1e9);
  ads.rewardType = r.Text("the reward type");
  ads.adLength = r.Number("the ad length", 0, 600);
  ads.rewardOrder = static_cast<engine::sdk::RewardOrder>(r.Int("the reward order", 0, 2));
  ads.pauseApplication = r.Flag();
  ads.seed = r.Unsigned();
  ads.closesByItself = r.Flag();
  sdk.analytics.status = static_cast<engine::sdk::DependencyStatus>(r.Int("the analytics status", 0, 7));
  sdk.analytics.logEventThrows = r.Flag();
  sdk.consent.status = static_cast<engine::sdk::ConsentStatus>(r.Int("the consent status", 0, 3));
  sdk.consent.formAvailable = r.Flag();
  sdk.consent.errorAt = static_cast<engine::sdk::ConsentErrorAt>(r.Int("the consent error", 0, 3));
  sdk.consent.headlessChoice = static_cast<engine::sdk::ConsentChoice>(r.Int("the consent choice", 0, 2));
  sdk.consent.interactive = r.Flag();
  return sdk;
}

void WriteStart(Writer& w, const StartState& start) {
  w.Unsigned(start.save.size());
  for (const engine::prefs::Entry& entry : start.save) {
    w.Text(entry.key);
    // A type byte goes before the value: 0 for a number, 1 for a text. ReadStart refuses any other
    // type, since it could not tell how many bytes to pass over.
    if (const auto* number = std::get_if<std::int32_t>(&entry.value)) {
      w.Byte(0);
      w.Signed(*number);
    } else {
      w.Byte(1);
      w.Text(std::get<std::string>(entry.value));
    }
  }
  // The number of flags is not written. Both sides loop over the same member, so changing its size
  // changes the format.
  for (int flag : start.selectionFlags) w.Signed(flag);
  w.Signed(start.gameOver);
  w.Signed(start.propsScore);
  w.Signed(start.currentScore);
  const engine::Time& clock = start.clock;
  w.Bits(clock.deltaTime);
  w.Bits(clock.scaledDeltaTime);
  w.Bits(clock.unheldDeltaTime);
  w.Bits(clock.timeScale);
  w.Byte(clock.held);
  w.Bits(clock.gameTime);
  w.Bits(clock.realTime);
  w.Unsigned(clock.frameCount);
  WriteSdk(w, start.sdk);
  w.Signed(start.analyticsReadyFrame);
  w.Signed(start.clockOffsetHours);
  w.Signed(start.qualityLevel);
  w.Unsigned(start.engineSettings.size());
  for (const auto& [name, value] : start.engineSettings) {
    w.Text(name);
    w.Signed(value);
  }
  w.Byte(start.windowPaused);
  w.Byte(start.adCovering);
  w.Byte(start.adServiceLive);
  w.Signed(start.windowWidth);
  w.Signed(start.windowHeight);
}

float ReadSeconds(Reader& r, const char* what) {
  const float value = r.Bits<float>();
  if (!(value >= 0 && value <= kLongestFrame)) r.Fail(std::string(what) + " is out of range");
  return value;
}

StartState ReadStart(Reader& r) {
  StartState start;
  // The shortest entry takes three bytes: a zero key length, the type, and a one-byte number or
  // empty text.
  const std::size_t entries = r.Count("saved values", 3);
  for (std::size_t i = 0; i < entries && !r.Failed(); ++i) {
    engine::prefs::Entry entry;
    entry.key = r.Text("a saved key");
    const std::uint8_t type = r.Byte();
    if (type == 0) {
      entry.value = static_cast<std::int32_t>(r.Int("a saved number", INT32_MIN, INT32_MAX));
    } else if (type == 1) {
      entry.value = r.Text("a saved text");
    } else {
      r.Fail("a saved value has an unknown type");
    }
    start.save.push_back(std::move(entry));
  }
  for (int& flag : start.selectionFlags) flag = r.Int("a selection flag", INT32_MIN, INT32_MAX);
  start.gameOver = r.Int("the outcome code", INT32_MIN, INT32_MAX);
  start.propsScore = r.Int("the props score", INT32_MIN, INT32_MAX);
  start.currentScore = r.Int("the prey score", INT32_MIN, INT32_MAX);
  engine::Time& clock = start.clock;
  clock.deltaTime = ReadSeconds(r, "the start's frame time");
  clock.scaledDeltaTime = r.Bits<float>();
  clock.unheldDeltaTime = r.Bits<float>();
  clock.timeScale = r.Bits<float>();
  // The scaled and unheld times need only be finite, while the time scale must lie in 0 to 1000;
  // NaN fails all three tests.
  if (!std::isfinite(clock.scaledDeltaTime) || !std::isfinite(clock.unheldDeltaTime) ||
      !(clock.timeScale >= 0 && clock.timeScale <= 1000))
    r.Fail("the start's clock is out of range");
  clock.held = r.Flag();
  clock.gameTime = r.Number("the start's game time", 0, 1e12);
  clock.realTime = r.Number("the start's real time", 0, 1e12);
  clock.frameCount = r.Unsigned();
  start.sdk = ReadSdk(r);
  start.analyticsReadyFrame = r.Int("the analytics ready frame", -1, INT32_MAX);
  // A hundred years of 366 days in hours, 878400, either way.
  start.clockOffsetHours = r.Int("the clock offset", -24 * 366 * 100, 24 * 366 * 100);
  start.qualityLevel = r.Int("the quality level", 0, 2);
  // At least two bytes for each setting: the name's length and the value.
  const std::size_t settings = r.Count("engine settings", 2);
  for (std::size_t i = 0; i < settings && !r.Failed(); ++i) {
    std::string name = r.Text("a setting's name");
    start.engineSettings.emplace_back(std::move(name), r.Int("a setting's value", INT32_MIN, INT32_MAX));
  }
  start.windowPaused = r.Flag();
  start.adCovering = r.Flag();
  start.adServiceLive = r.Flag();
  start.windowWidth = r.Int("the window width", 1, 1 << 16);
  start.windowHeight = r.Int("the window height", 1, 1 << 16);
  return start;
}

void WriteFrames(Writer& w, const Replay& replay) {
  const std::size_t axes = replay.axisNames.size();
  w.Unsigned(replay.frames.size());
  // A default FrameInput stands before the first frame, and ReadFrames starts from the same one. A
  // first frame equal to those defaults costs only its flag byte, so changing the defaults would
  // change what stored replays decode to.
  FrameInput previous;
  for (const FrameInput& frame : replay.frames) {
    std::uint8_t flags = 0;
    // Compares bits, not values: 0.0 and -0.0 are equal to == but differ here, so the change is
    // written and playback gets the exact float that was recorded.
    if (std::memcmp(&frame.deltaTime, &previous.deltaTime, sizeof(float)) != 0) flags |= kTimeChanged;
    for (std::size_t a = 0; a < axes; ++a) {
      if (std::memcmp(&frame.axes[a], &previous.axes[a], sizeof(float)) != 0)
        flags |= static_cast<std::uint8_t>(kAxisChanged << a);
    }
    // Tested against zero rather than the frame before: a press belongs to its one frame, and a
    // frame without the flag reads back as no press. Held buttons carry over until they change.
    if (frame.buttonsDown) flags |= kButtons;
    if (frame.buttonsHeld != previous.buttonsHeld) flags |= kHeldChanged;
    w.Byte(flags);
    if (flags & kTimeChanged) w.Bits(frame.deltaTime);
    for (std::size_t a = 0; a < axes; ++a) {
      if (flags & (kAxisChanged << a)) w.Bits(frame.axes[a]);
    }
    if (flags & kButtons) w.Unsigned(frame.buttonsDown);
    if (flags & kHeldChanged) w.Unsigned(frame.buttonsHeld);
    previous = frame;
  }
}

void ReadFrames(Reader& r, Replay& replay) {
  const std::size_t axes = replay.axisNames.size();
  const std::size_t count = r.Count("frames");
  replay.frames.reserve(count);
  // One frame is kept across the loop and changed in place, so a value without its flag keeps what
  // the last frame had.
  FrameInput frame;
  for (std::size_t i = 0; i < count && !r.Failed(); ++i) {
    const std::uint8_t flags = r.Byte();
    // Builds the mask of flags allowed for this replay's axes. With two axes the last part is ((1
    // << 2) - 1) << 1 = 6, so bits 0, 1, 2, 6 and 7 pass and any of bits 3 to 5 is refused.
    if (flags & ~(kTimeChanged | kButtons | kHeldChanged | (((1u << axes) - 1) << 1)))
      r.Fail("a frame has unknown flags");
    if (flags & kTimeChanged) frame.deltaTime = ReadSeconds(r, "a frame time");
    for (std::size_t a = 0; a < axes; ++a) {
      if (!(flags & (kAxisChanged << a))) continue;
      frame.axes[a] = r.Bits<float>();
      if (!(frame.axes[a] >= -1 && frame.axes[a] <= 1)) r.Fail("an axis value is out of range");
    }
    frame.buttonsDown = static_cast<std::uint16_t>((flags & kButtons) ? r.Unsigned() : 0);
    if (flags & kHeldChanged) frame.buttonsHeld = static_cast<std::uint16_t>(r.Unsigned());
    // Shifts away the bits of the named buttons; anything left is a button without a name. With
    // three names, mask 0b0111 leaves 0 and 0b1000 leaves 1.
    if ((frame.buttonsDown | frame.buttonsHeld) >> replay.buttonNames.size())
      r.Fail("a frame presses a button that has no name");
    replay.frames.push_back(frame);
  }
}

// Events, checks and analytics share the frame numbering: each is the distance from the last.
template <class Item, class WriteOne>
void WriteByFrame(Writer& w, const std::vector<Item>& items, WriteOne writeOne) {
  w.Unsigned(items.size());
  std::uint32_t last = 0;
  for (const Item& item : items) {
    // Needs the items in ascending frame order, as the subtraction is unsigned and an earlier
    // frame would wrap round. Frames 10, 10, 25 are written as 10, 0, 15.
    w.Unsigned(item.frame - last);
    last = item.frame;
    writeOne(item);
  }
}

// Adds the distances up again and hands readOne an item whose frame is already set, so the
// callback reads just what follows. The order of the items is kept, also within one frame.
template <class Item, class ReadOne>
void ReadByFrame(Reader& r, const char* what, std::size_t frames, std::vector<Item>& items, ReadOne readOne) {
  const std::size_t count = r.Count(what, 2);
  std::uint64_t frame = 0;
  for (std::size_t i = 0; i < count && !r.Failed(); ++i) {
    frame += r.Unsigned();
    // An event may come before the frame after the last: a tap just before the run ended.
    if (frame > frames) r.Fail(std::string("one of the ") + what + " lies past the last frame");
    Item item;
    item.frame = static_cast<std::uint32_t>(frame);
    readOne(item);
    items.push_back(std::move(item));
  }
}

void WriteNames(Writer& w, const std::vector<std::string>& names) {
  w.Unsigned(names.size());
  for (const std::string& name : names) w.Text(name);
}

std::vector<std::string> ReadNames(Reader& r, const char* what, std::size_t most) {
  const std::size_t count = r.Count(what);
  // Failing here keeps the loop below from running, so an excessive count gives an empty list and
  // an error.
  if (count > most) r.Fail(std::string("there are too many ") + what);
  std::vector<std::string> names;
  for (std::size_t i = 0; i < count && !r.Failed(); ++i) names.push_back(r.Text(what));
  return names;
}

// Fixes the order of the sections, which ParseBody repeats. The names go before the frames because
// the frame reader needs the number of axes and buttons, and the frames before the events because
// event frames are checked against the frame count.
std::string Body(const Replay& replay) {
  Writer w;
  const Summary& summary = replay.summary;
  w.Signed(summary.startedAt);
  w.Byte(summary.windowed);
  w.Signed(summary.kind);
  w.Signed(summary.map);
  w.Signed(summary.level);
  w.Signed(static_cast<std::int64_t>(summary.outcome));
  w.Bits(summary.gameSeconds);
  WriteNames(w, replay.axisNames);
  WriteNames(w, replay.buttonNames);
  WriteStart(w, replay.start);
  WriteFrames(w, replay);
  WriteByFrame(w, replay.inputs, [&](const InputEvent& event) {
    // Packs the kind and inFrame into one number: kind 2 within a frame is 5, and ParseBody gets
    // back 5 / 2 = 2 and 5 % 2 = 1.
    w.Signed(static_cast<std::int64_t>(event.kind) * 2 + (event.inFrame ? 1 : 0));
    if (HasText(event.kind)) w.Text(event.path);
  });
  WriteByFrame(w, replay.checks, [&](const Check& check) { WriteState(w, check.state); });
  WriteByFrame(w, replay.analytics, [&](const AnalyticsEvent& event) { w.Text(event.name); });
  WriteState(w, replay.end);
  w.Text(replay.nextScene);
  return std::move(w.out);
}

// Returns an empty text on success, else the first failure. After a failure the replay holds
// whatever was read up to then, with fallback values among it.
std::string ParseBody(std::string_view body, Replay& replay) {
  Reader r(body);
  Summary& summary = replay.summary;
  summary.startedAt = r.Signed();
  summary.windowed = r.Flag();
  summary.kind = r.Int("the animal kind", 0, 3);
  summary.map = r.Int("the map", 1, 2);
  summary.level = r.Int("the level", -1, 9);
  summary.outcome = static_cast<Outcome>(r.Int("the outcome", 0, kOutcomeCount - 1));
  summary.gameSeconds = r.Number("the length", 0, 1e12);
  replay.axisNames = ReadNames(r, "axis names", kMostAxes);
  replay.buttonNames = ReadNames(r, "button names", kMostButtons);
  replay.start = ReadStart(r);
  ReadFrames(r, replay);
  const std::size_t frames = replay.frames.size();
  ReadByFrame(r, "input events", frames, replay.inputs, [&](InputEvent& event) {
    const int kind = r.Int("an input event's kind", 0, 2 * kInputKindCount - 1);
    event.kind = static_cast<InputKind>(kind / 2);
    event.inFrame = kind % 2 == 1;
    if (HasText(event.kind)) event.path = r.Text("an input event's text");
  });
  ReadByFrame(r, "checks", frames, replay.checks, [&](Check& check) { check.state = ReadState(r); });
  ReadByFrame(r, "analytics events", frames, replay.analytics,
              [&](AnalyticsEvent& event) { event.name = r.Text("an event name"); });
  replay.end = ReadState(r);
  replay.nextScene = r.Text("the next scene");
  // A body that parses but leaves bytes over was not written in this layout, so it is refused too.
  if (!r.Failed() && !r.AtEnd()) r.Fail("bytes follow the end");
  return r.Error();
}

}  // namespace

std::string_view OutcomeName(Outcome outcome) {
  static constexpr std::string_view kNames[kOutcomeCount] = {"unfinished", "completed", "caught", "home",
                                                             "restarted"};
  // A negative code turns into a huge index and so also gives "unknown". The names must stay in
  // the order of Outcome's values.
  const auto index = static_cast<std::size_t>(outcome);
  return index < kOutcomeCount ? kNames[index] : "unknown";
}

std::string Encode(const Replay& replay) {
  const std::string body = Body(replay);
  // compressBound gives the most that zlib can need for this input. packedSize goes into compress2
  // as the room available and comes out as the bytes used, to which the buffer is then cut.
  uLongf packedSize = compressBound(static_cast<uLong>(body.size()));
  std::string packed(packedSize, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(body.data()),
            static_cast<uLong>(body.size()), Z_BEST_COMPRESSION);
  packed.resize(packedSize);
  std::string file(kMagic, sizeof kMagic);
  file.push_back(static_cast<char>(kFormatVersion & 0xff));
  file.push_back(static_cast<char>(kFormatVersion >> 8));
  file.append(2, '\0');
  PutU32(file, static_cast<std::uint32_t>(packed.size()));
  PutU32(file, static_cast<std::uint32_t>(body.size()));
  PutU32(file, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(packed.data()),
                                                static_cast<uInt>(packed.size()))));
  return file + packed;
}

// Tests from the outside in, so that the message names the real cause: magic, header length,
// version, body size, checksum, claimed size, decompression, then the contents. The version goes
// before the sizes because a newer format may lay out the rest differently. ok is set at the very
// end.
Decoded Decode(std::string_view bytes) {
  Decoded result;
  if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    result.error = "not a replay file (it does not begin as one)";
    return result;
  }
  if (bytes.size() < kHeaderBytes) {
    result.error = "truncated: the header is cut short (" + std::to_string(bytes.size()) + " bytes)";
    return result;
  }
  // Low byte first: bytes 2 and 1 give 2 + 256 = 258.
  const unsigned version = static_cast<unsigned char>(bytes[8]) |
                           (static_cast<unsigned>(static_cast<unsigned char>(bytes[9])) << 8);
  if (version > kFormatVersion) {
    result.error = "made by a newer version of the game (replay format " + std::to_string(version) +
                   "; this one reads up to " + std::to_string(kFormatVersion) + ")";
    return result;
  }
  if (version == 0) {
    result.error = "damaged: its format version is 0";
    return result;
  }
  const std::uint32_t packedSize = GetU32(bytes, 12);
  const std::uint32_t rawSize = GetU32(bytes, 16);
  const std::string_view packed = bytes.substr(kHeaderBytes);
  if (packed.size() < packedSize) {
    result.error = "truncated: " + std::to_string(packed.size()) + " of its " + std::to_string(packedSize) +
                   " bytes of body are there";
    return result;
  }
  if (packed.size() > packedSize) {
    result.error = "damaged: bytes follow its body";
    return result;
  }
  if (crc32(0, reinterpret_cast<const Bytef*>(packed.data()), static_cast<uInt>(packed.size())) !=
      GetU32(bytes, 20)) {
    result.error = "damaged: its checksum does not match its contents";
    return result;
  }
  // The checksum covers the packed body but not this header field, so the claim is bounded before
  // memory is allocated for it.
  if (rawSize > kLargestRawBody) {
    result.error = "damaged: it claims a body of " + std::to_string(rawSize) + " bytes";
    return result;
  }
  std::string body(rawSize, '\0');
  // In, the room in the buffer; out, the bytes produced. A body shorter than claimed still returns
  // Z_OK, which is why the two are compared as well.
  uLongf unpacked = rawSize;
  if (uncompress(reinterpret_cast<Bytef*>(body.data()), &unpacked,
                 reinterpret_cast<const Bytef*>(packed.data()), static_cast<uLong>(packed.size())) != Z_OK ||
      unpacked != rawSize) {
    result.error = "damaged: its body does not decompress";
    return result;
  }
  if (std::string why = ParseBody(body, result.replay); !why.empty()) {
    result.error = "damaged: " + why;
    return result;
  }
  result.ok = true;
  return result;
}

}  // namespace replay
