// colour-vision: a PNG as it looks under protanopia, deuteranopia and tritanopia, to check by eye
// that what a picture tells by colour still reads apart (simulate.h).
//
//   colour-vision IN.png OUT_PREFIX
//
// Writes OUT_PREFIX-protanopia.png, OUT_PREFIX-deuteranopia.png and OUT_PREFIX-tritanopia.png;
// exit 1 when the picture cannot be read or a result cannot be written, 2 on a wrong command line.
#include <stb_image.h>
#include <stb_image_write.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tools/colour-vision/simulate.h"

namespace {

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
};

bool Read(const char* file, Picture& picture) {
  int channels = 0;
  unsigned char* data = stbi_load(file, &picture.width, &picture.height, &channels, 3);
  if (!data) return false;
  picture.rgb.assign(data, data + static_cast<std::size_t>(picture.width) * picture.height * 3);
  stbi_image_free(data);
  return true;
}

// Each distinct colour of a screenshot is worked out once.
Picture Simulated(const Picture& in, colour_vision::Deficiency deficiency) {
  Picture out = in;
  std::vector<int> memo(1 << 24, -1);
  for (std::size_t i = 0; i < in.rgb.size(); i += 3) {
    const int key = in.rgb[i] << 16 | in.rgb[i + 1] << 8 | in.rgb[i + 2];
    if (memo[key] < 0) {
      const colour_vision::Rgb seen = colour_vision::Simulate(
          {in.rgb[i] / 255.0f, in.rgb[i + 1] / 255.0f, in.rgb[i + 2] / 255.0f}, deficiency);
      const auto byte = [](float c) { return static_cast<int>(c * 255 + 0.5f); };
      memo[key] = byte(seen[0]) << 16 | byte(seen[1]) << 8 | byte(seen[2]);
    }
    out.rgb[i] = static_cast<unsigned char>(memo[key] >> 16);
    out.rgb[i + 1] = static_cast<unsigned char>(memo[key] >> 8);
    out.rgb[i + 2] = static_cast<unsigned char>(memo[key]);
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: colour-vision IN.png OUT_PREFIX\n");
    return 2;
  }
  Picture picture;
  if (!Read(argv[1], picture)) {
    std::fprintf(stderr, "colour-vision: cannot read %s\n", argv[1]);
    return 1;
  }
  for (const colour_vision::Deficiency deficiency : colour_vision::kDeficiencies) {
    const Picture seen = Simulated(picture, deficiency);
    const std::string file =
        std::string(argv[2]) + "-" + std::string(colour_vision::NameOf(deficiency)) + ".png";
    if (!stbi_write_png(file.c_str(), seen.width, seen.height, 3, seen.rgb.data(), seen.width * 3)) {
      std::fprintf(stderr, "colour-vision: cannot write %s\n", file.c_str());
      return 1;
    }
    std::printf("%s\n", file.c_str());
  }
  return 0;
}
