// model-gallery: contact sheets of the player animals, drawn by the game's renderer in a hidden
// window, to judge their shapes and colours without playing.
//
//   model-gallery [--out DIR] [--cell WIDTH HEIGHT] [--quality low|medium|high] [--kind NAME]
//               [--variant N]
//
// Writes into DIR (default "."):
//   animals.png         the contact sheet: a column per variant, and for each kind three rows,
//                       seen from behind, from the side and from the front
//   animals-behind.png  a row per kind, a column per variant, seen from the follow camera's place
//                       as the animal walks away from it
//   animals-side.png    the same from the animal's right, mid-stride
//   animals-front.png   the same from in front, the jaw open in the bite
//   animals-caught.png  each kind held in the cage truck, as the captor leaves it
// --kind (dino, bear, gorilla, tiger) draws that kind alone, --variant that colour variant alone.
#include <cctype>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/anim.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/window.h"
#include "engine/render/render.h"
#include "engine/render/scene_render.h"
#include "scenes/models/cage_hold.h"
#include "scenes/models/clip_names.h"
#include "scenes/models/model_pose.h"
#include "scenes/models/models.h"

namespace {

namespace models = scenes::models;
namespace render = engine::render;
using engine::platform::Image;

struct Options {
  std::filesystem::path out = ".";
  int cellWidth = 320;
  int cellHeight = 180;  // the game's 16:9
  render::Quality quality = render::Quality::Medium;
  std::vector<state::AnimalKind> kinds{state::kAllKinds.begin(), state::kAllKinds.end()};
  int firstVariant = 0;
  int variants = models::kPlayerVariants;
};

bool ParseInt(std::string_view text, int& out) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size() && out >= 64 && out <= 2048;
}

std::optional<Options> Parse(int argc, char** argv) {
  Options options;
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::size_t left = args.size() - i - 1;
    bool ok = false;
    if (args[i] == "--out" && left >= 1) {
      options.out = std::string(args[++i]);
      ok = true;
    } else if (args[i] == "--cell" && left >= 2) {
      ok = ParseInt(args[i + 1], options.cellWidth) && ParseInt(args[i + 2], options.cellHeight);
      i += 2;
    } else if (args[i] == "--quality" && left >= 1) {
      const std::string_view value = args[++i];
      const std::string_view names[] = {"low", "medium", "high"};
      for (int level = 0; level < 3; ++level) {
        if (value == names[level]) options.quality = static_cast<render::Quality>(level), ok = true;
      }
    } else if (args[i] == "--variant" && left >= 1) {
      const std::string_view value = args[++i];
      const auto [end, error] =
          std::from_chars(value.data(), value.data() + value.size(), options.firstVariant);
      ok = error == std::errc() && end == value.data() + value.size() && options.firstVariant >= 0 &&
           options.firstVariant < models::kPlayerVariants;
      options.variants = 1;
    } else if (args[i] == "--kind" && left >= 1) {
      const std::string_view value = args[++i];
      for (state::AnimalKind kind : state::kAllKinds) {
        std::string name(state::Info(kind).name);
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (value == name) options.kinds = {kind}, ok = true;
      }
    }
    if (!ok) {
      std::fprintf(stderr, "model-gallery: bad argument '%s'\n", std::string(args[i]).c_str());
      return std::nullopt;
    }
  }
  return options;
}

// ---- the scene of one cell

void Collect(const engine::Object& object, render::Frame& frame) {
  if (!object.ActiveInHierarchy()) return;
  if (const auto* renderer = object.GetComponent<engine::MeshRenderer>(); renderer && renderer->Enabled())
    frame.items.push_back({object.LocalToWorld(), renderer->colour, renderer->mesh, renderer->castsShadow});
  for (std::size_t i = 0; i < object.ChildCount(); ++i) Collect(*object.Child(i), frame);
}

// Grass with the game's road running along Z under the animal.
void AddGround(engine::World& world) {
  engine::Object& grass = world.CreateObject("Grass");
  grass.SetLocalScale({400, 1, 400});
  grass.SetPosition({0, -0.02f, 0});
  grass.AddComponent<engine::MeshRenderer>(render::MeshId::Plane, glm::vec3(0.45f, 0.62f, 0.34f))
      .castsShadow = false;
  models::BuildRoad(world, 120);
}

// Gives the animal its clips and holds it `normalizedTime` through `clip`, limbs posed.
void Pose(engine::Object& animal, const char* clip, float normalizedTime) {
  models::AddPlayerAnimation(animal);
  auto* player = animal.GetComponent<engine::ClipPlayer>();
  const engine::ClipDef* definition = player->Mixer().FindClip(clip);
  if (!definition) return;
  player->Play(clip);
  player->Mixer().Advance(normalizedTime * definition->length);
  if (auto* pose = animal.GetComponent<models::ModelPose>()) pose->Apply();
}

// From where the sandbox's follow camera stands (in animal heights: behind and above), looking at
// the animal itself with a narrower lens, so the cell shows the animal as the player sees it, larger.
render::Camera BehindView(const engine::Object& animal) {
  const models::Bounds bounds = models::MeshBounds(animal);
  const float size = bounds.Size().y;
  const glm::vec3 feet = animal.Position();
  return render::LookAt(feet + glm::vec3(0, 1.5f * size, -2.3f * size), bounds.Centre(), 38);
}

// From in front and a little above, close enough to see the eyes and the teeth.
render::Camera FrontView(const engine::Object& animal) {
  const models::Bounds bounds = models::MeshBounds(animal);
  const float reach = bounds.Size().y;
  // The front half, where the head is, whatever the tail adds behind.
  const glm::vec3 centre(0, bounds.Centre().y + 0.1f * bounds.Size().y,
                         bounds.max.z - 0.3f * bounds.Size().z);
  return render::LookAt(centre + glm::vec3(0.4f * reach, 0.25f * reach, 1.9f * reach), centre, 40);
}

render::Camera SideView(const engine::Object& animal) {
  const models::Bounds bounds = models::MeshBounds(animal);
  const float reach = std::max(bounds.Size().z, bounds.Size().y);
  const glm::vec3 centre = bounds.Centre();
  return render::LookAt(centre + glm::vec3(1.8f * reach, 0.3f * reach, -0.2f * reach), centre, 40);
}

// The captor's catch: the animal is attached to the truck's carry point, turned as it is; the
// truck's hold then crouches it and fits it between the bars (run here by hand: no frame runs).
render::Camera CaughtView(engine::World& world, engine::Object& animal) {
  engine::Object& truck = models::BuildCageTruck(world);
  truck.SetPosition({7, 0, 0});
  models::AddPlayerAnimation(animal);
  if (engine::Object* carry = truck.Find(models::kCarryPoint)) {
    animal.SetParent(carry);
    animal.SetPosition(carry->Position());
    animal.SetRotation(carry->Rotation());
    if (auto* hold = carry->GetComponent<models::CageHold>()) hold->Update();
  }
  const glm::vec3 centre = models::MeshBounds(truck).Centre();
  return render::LookAt(centre + glm::vec3(-11, 6, -12), centre + glm::vec3(0, -0.5f, 0), 45);
}

enum class View { Behind, Side, Front, Caught };

render::Frame CellFrame(state::AnimalKind kind, int variant, View view) {
  engine::World world;
  AddGround(world);
  engine::Object& animal = models::BuildPlayerAnimal(world, kind, variant);
  render::Frame frame;
  switch (view) {
    case View::Behind:
      Pose(animal, scenes::clips::kWalk, 0.1f);
      frame.camera = BehindView(animal);
      break;
    case View::Side:
      Pose(animal, scenes::clips::kWalk, 0.1f);
      frame.camera = SideView(animal);
      break;
    case View::Front:
      Pose(animal, scenes::clips::kAttack, 0.45f);
      frame.camera = FrontView(animal);
      break;
    case View::Caught:
      frame.camera = CaughtView(world, animal);
      break;
  }
  frame.camera.nearPlane = 0.3f;
  frame.fog.density = 0.005f;
  for (const auto& root : world.Roots()) Collect(*root, frame);
  return frame;
}

// ---- the sheets

class Sheet {
 public:
  Sheet(int columns, int rows, int cellWidth, int cellHeight) : cellW(cellWidth), cellH(cellHeight) {
    image.width = columns * cellWidth;
    image.height = rows * cellHeight;
    image.rgba.assign(static_cast<std::size_t>(image.width) * image.height * 4, 0);
  }
  void Put(int column, int row, const Image& cell) {
    for (int y = 0; y < std::min(cellH, cell.height); ++y) {
      const std::uint8_t* from = &cell.rgba[static_cast<std::size_t>(y) * cell.width * 4];
      std::uint8_t* to =
          &image.rgba[(static_cast<std::size_t>(row * cellH + y) * image.width + column * cellW) * 4];
      std::copy(from, from + std::min(cellW, cell.width) * 4, to);
    }
  }
  const Image& Picture() const { return image; }

 private:
  int cellW, cellH;
  Image image;
};

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> options = Parse(argc, argv);
  if (!options) return 2;
  engine::platform::WindowOptions windowOptions;
  windowOptions.title = "model-gallery";
  windowOptions.width = options->cellWidth;
  windowOptions.height = options->cellHeight;
  windowOptions.hidden = true;
  windowOptions.vsync = false;
  auto window = engine::platform::Window::Open(windowOptions);
  if (!window) return 1;
  auto renderer = render::Renderer::Create(options->quality);
  if (!renderer) return 1;

  auto draw = [&](const render::Frame& frame) {
    renderer->Render(frame, window->Width(), window->Height());
    Image cell = window->ReadBackBuffer();
    window->SwapBuffers();
    return cell;
  };
  std::filesystem::create_directories(options->out);
  {
    engine::World world;
    for (state::AnimalKind kind : state::kAllKinds)
      engine::log::Info("GALLERY", state::Info(kind).name, ": ",
                        models::PartCount(models::BuildPlayerAnimal(world, kind)), " parts");
  }
  bool ok = true;
  auto write = [&](const Sheet& sheet, const char* name) {
    const std::filesystem::path file = options->out / name;
    ok = engine::platform::WritePng(sheet.Picture(), file) && ok;
    engine::log::Info("GALLERY", "wrote ", file.string());
  };
  const int kinds = static_cast<int>(options->kinds.size());
  const int variants = options->variants;
  const View kViews[] = {View::Behind, View::Side, View::Front};
  constexpr int kViewCount = static_cast<int>(std::size(kViews));
  // Every kind x variant x view drawn once, then laid out on the sheets.
  std::vector<Image> cells;
  for (int k = 0; k < kinds; ++k) {
    for (const View view : kViews) {
      for (int column = 0; column < variants; ++column)
        cells.push_back(draw(CellFrame(options->kinds[k], options->firstVariant + column, view)));
    }
  }
  auto cell = [&](int kind, int view, int column) -> const Image& {
    return cells[static_cast<std::size_t>((kind * kViewCount + view) * variants + column)];
  };
  Sheet contact(variants, kinds * kViewCount, window->Width(), window->Height());
  for (int k = 0; k < kinds; ++k) {
    for (int v = 0; v < kViewCount; ++v) {
      for (int column = 0; column < variants; ++column)
        contact.Put(column, k * kViewCount + v, cell(k, v, column));
    }
  }
  write(contact, "animals.png");
  const char* kViewFiles[] = {"animals-behind.png", "animals-side.png", "animals-front.png"};
  for (int v = 0; v < kViewCount; ++v) {
    Sheet sheet(variants, kinds, window->Width(), window->Height());
    for (int k = 0; k < kinds; ++k) {
      for (int column = 0; column < variants; ++column) sheet.Put(column, k, cell(k, v, column));
    }
    write(sheet, kViewFiles[v]);
  }
  Sheet caught(kinds, 1, window->Width(), window->Height());
  for (int k = 0; k < kinds; ++k) caught.Put(k, 0, draw(CellFrame(options->kinds[k], 0, View::Caught)));
  write(caught, "animals-caught.png");
  return ok ? 0 : 1;
}
