#include "engine/prefs/detail/journal_check.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <vector>

namespace engine::prefs::detail {
namespace {

// The write-ahead journal's layout (SQLite's file format): a 32-byte header, then frames of a
// 24-byte header and one page each. Fields are big-endian; checksums run over 32-bit words in the
// byte order the magic number names, each frame's continuing from the one before.
constexpr std::uint32_t kMagicLittle = 0x377f0682;
constexpr std::uint32_t kMagicBig = 0x377f0683;
constexpr std::uint32_t kVersion = 3007000;
constexpr std::size_t kHeaderBytes = 32;
constexpr std::size_t kFrameHeaderBytes = 24;

std::uint32_t BigEndian(const unsigned char* bytes) {
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
         std::uint32_t{bytes[3]};
}

std::uint32_t LittleEndian(const unsigned char* bytes) {
  return (std::uint32_t{bytes[3]} << 24) | (std::uint32_t{bytes[2]} << 16) | (std::uint32_t{bytes[1]} << 8) |
         std::uint32_t{bytes[0]};
}

struct Checksum {
  std::uint32_t first = 0;
  std::uint32_t second = 0;
  bool operator==(const Checksum&) const = default;
};

// `bytes` is a multiple of 8 long.
Checksum Continue(Checksum sum, bool bigEndian, const unsigned char* bytes, std::size_t length) {
  for (std::size_t at = 0; at + 8 <= length; at += 8) {
    const std::uint32_t x0 = bigEndian ? BigEndian(bytes + at) : LittleEndian(bytes + at);
    const std::uint32_t x1 = bigEndian ? BigEndian(bytes + at + 4) : LittleEndian(bytes + at + 4);
    sum.first += x0 + sum.second;
    sum.second += x1 + sum.first;
  }
  return sum;
}

bool IsPageSize(std::uint32_t size) { return size >= 512 && size <= 65536 && (size & (size - 1)) == 0; }

}  // namespace

std::string JournalDamage(const std::filesystem::path& journal) {
  std::ifstream in(journal, std::ios::binary);
  if (!in) return {};
  std::array<unsigned char, kHeaderBytes> header{};
  in.read(reinterpret_cast<char*>(header.data()), header.size());
  if (in.gcount() < static_cast<std::streamsize>(header.size())) return {};  // no frame was ever added
  const std::uint32_t magic = BigEndian(header.data());
  const std::uint32_t pageSize = BigEndian(header.data() + 8);
  const bool bigEndian = magic == kMagicBig;
  const Checksum headerSum{BigEndian(header.data() + 24), BigEndian(header.data() + 28)};
  const bool headerChecks = (magic == kMagicLittle || magic == kMagicBig) &&
                            BigEndian(header.data() + 4) == kVersion && IsPageSize(pageSize) &&
                            Continue({}, bigEndian, header.data(), 24) == headerSum;
  std::vector<unsigned char> frame(kFrameHeaderBytes + (IsPageSize(pageSize) ? pageSize : 65536));
  if (!headerChecks) {
    in.read(reinterpret_cast<char*>(frame.data()), static_cast<std::streamsize>(frame.size()));
    if (in.gcount() == 0) return {};
    return "its header does not check, so none of its frames can be used";
  }
  Checksum sum = headerSum;
  for (std::size_t index = 0;; ++index) {
    in.read(reinterpret_cast<char*>(frame.data()), static_cast<std::streamsize>(frame.size()));
    if (in.gcount() < static_cast<std::streamsize>(frame.size())) return {};  // the end, or a torn append
    // Frames of an earlier round carry other salts: what a restarted journal overwrites next.
    if (BigEndian(frame.data() + 8) != BigEndian(header.data() + 16) ||
        BigEndian(frame.data() + 12) != BigEndian(header.data() + 20)) {
      return {};
    }
    sum = Continue(sum, bigEndian, frame.data(), 8);
    sum = Continue(sum, bigEndian, frame.data() + kFrameHeaderBytes, pageSize);
    if (sum != Checksum{BigEndian(frame.data() + 16), BigEndian(frame.data() + 20)})
      return "frame " + std::to_string(index + 1) +
             " does not check, so it and every change after it are lost";
  }
}

}  // namespace engine::prefs::detail
