// Screenshots on disk: a PNG is written beside its target under a temporary name, checked at every
// step, and renamed into place; nothing but an earlier PNG is ever replaced.
#include <fcntl.h>
#include <stb_image_write.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "engine/core/log.h"
#include "engine/platform/window.h"

namespace engine::platform {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTag = "WINDOW";
constexpr std::array<unsigned char, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Compares just the eight signature bytes; a shorter or unreadable file is not a PNG.
bool StartsAsPng(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::array<char, kPngSignature.size()> head{};
  if (!in.read(head.data(), head.size())) return false;
  return std::memcmp(head.data(), kPngSignature.data(), head.size()) == 0;
}

// A bare name such as shot.png has an empty parent path, which stands for the current folder.
fs::path FolderOf(const fs::path& file) {
  return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

bool WriteAll(int fd, const std::vector<unsigned char>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // write may take fewer bytes than asked, so the next round goes on from done. A result of 0
    // counts as failure, or the loop could spin for ever.
    const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    done += static_cast<std::size_t>(wrote);
  }
  return true;
}

// Reads errno, so call it straight after the failing call.
std::string Reason(const char* doing) { return std::string(doing) + ": " + std::strerror(errno); }

// The bytes go to a new file beside the target; empty on success, else what went wrong. The
// temporary file is gone either way unless it was renamed.
std::string WriteThenRename(const std::vector<unsigned char>& bytes, const fs::path& file) {
  // For shot.png this is .shot.png.XXXXXX, whose X's mkostemp overwrites in place. Sharing the
  // target's folder keeps the rename within one file system, where it replaces the target in one
  // step.
  std::string temporary = (FolderOf(file) / ("." + file.filename().string() + ".XXXXXX")).string();
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return Reason("cannot create a file in its folder");
  std::string failure;
  if (!WriteAll(fd, bytes)) failure = Reason("cannot write");
  // mkostemp creates the file readable and writable by its owner alone; a screenshot should be
  // readable by others too.
  if (failure.empty() && fchmod(fd, 0644) != 0) failure = Reason("cannot set its permissions");
  // Flushed before the rename, so that a crash does not leave the final name on unwritten data.
  if (failure.empty() && fsync(fd) != 0) failure = Reason("cannot write");
  // Closes after an earlier failure as well, and keeps the first reason.
  if (::close(fd) != 0 && failure.empty()) failure = Reason("cannot write");
  // Checked again just before the rename: the target may have appeared meanwhile.
  if (failure.empty()) failure = PngTargetProblem(file);
  if (failure.empty() && std::rename(temporary.c_str(), file.c_str()) != 0)
    failure = Reason("cannot rename into place");
  if (!failure.empty()) ::unlink(temporary.c_str());
  return failure;
}

}  // namespace

std::string PngTargetProblem(const fs::path& file) {
  if (file.empty() || !file.has_filename()) return "it names no file";
  std::error_code error;
  // status follows links, so the folder itself may be a symbolic link.
  const fs::file_status folder = fs::status(FolderOf(file), error);
  if (!fs::is_directory(folder)) return "its folder " + FolderOf(file).string() + " does not exist";
  // symlink_status does not follow links: a link at the target is not a regular file and is
  // refused, even when it points to a PNG.
  const fs::file_status target = fs::symlink_status(file, error);
  if (!fs::exists(target)) return {};
  if (!fs::is_regular_file(target) || !StartsAsPng(file))
    return "it exists and is not a PNG file, so it is left alone";
  return {};
}

bool WritePng(const Image& image, const fs::path& file) {
  // A 2x3 image must hold exactly 24 bytes. The cast makes the product size_t, not int.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
    log::Error(kTag, "not writing ", file.string(), ": the image is empty");
    return false;
  }
  // Checked before encoding, to spare that work when the target is unusable.
  std::string failure = PngTargetProblem(file);
  std::vector<unsigned char> bytes;
  if (failure.empty()) {
    // Appends, so the encoder may deliver its output in one piece or several.
    const auto append = [](void* context, void* data, int size) {
      auto& out = *static_cast<std::vector<unsigned char>*>(context);
      const auto* begin = static_cast<const unsigned char*>(data);
      out.insert(out.end(), begin, begin + size);
    };
    if (!stbi_write_png_to_func(append, &bytes, image.width, image.height, 4, image.rgba.data(),
                                image.width * 4))
      failure = "the picture cannot be encoded";
  }
  if (failure.empty()) failure = WriteThenRename(bytes, file);
  if (!failure.empty()) {
    log::Error(kTag, "cannot write the screenshot ", file.string(), ": ", failure);
    return false;
  }
  return true;
}

}  // namespace engine::platform
