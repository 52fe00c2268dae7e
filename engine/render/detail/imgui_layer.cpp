#include "engine/render/detail/imgui_layer.h"

#include <SDL2/SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/platform/gl_api.h"
#include "engine/render/detail/imgui_renderer.h"

namespace engine::render::detail {
namespace {

constexpr const char* kTag = "UI";
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

}  // namespace

float FontSizeFor(int height) {
  // Rounding to whole pixels also saves rebuilds: heights 720 and 730 both give 20. 1080 gives 30;
  // 400 gives 11, raised to 12.
  return std::max(12.0f, std::round(20.0f * static_cast<float>(height) / 720.0f));
}

std::unique_ptr<ImGuiLayer> ImGuiLayer::Create(platform::Window& window) {
  assert(!ImGui::GetCurrentContext() && "ImGuiLayer::Create: another layer is still alive");
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;  // window layouts are the game's, not a file's in the cwd
  ImGui::StyleColorsDark();
  const platform::NativeHandles native = window.Native();
  if (!ImGui_ImplSDL2_InitForOpenGL(static_cast<SDL_Window*>(native.window), native.glContext)) {
    log::Error(kTag, "the ImGui SDL2 backend does not start");
    ImGui::DestroyContext();
    return nullptr;
  }
  if (!ImGui_ImplOpenGL3_Init(gl::kImGuiGlslVersion)) {
    log::Error(kTag, "the ImGui OpenGL3 backend does not start");
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    return nullptr;
  }
  std::unique_ptr<ImGuiRenderer> drawer = ImGuiRenderer::Create();
  if (!drawer) {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    return nullptr;
  }
  return std::unique_ptr<ImGuiLayer>(new ImGuiLayer(window, std::move(drawer)));
}

ImGuiLayer::ImGuiLayer(platform::Window& w, std::unique_ptr<ImGuiRenderer> d)
    : window(w), drawer(std::move(d)) {
  window.SetNativeEventObserver(
      [](const void* event) { ImGui_ImplSDL2_ProcessEvent(static_cast<const SDL_Event*>(event)); });
  LoadFont(window.Height());
}

ImGuiLayer::~ImGuiLayer() {
  // Detached first, so that no window event reaches a backend that has been shut down.
  window.SetNativeEventObserver({});
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

void ImGuiLayer::LoadFont(int height) {
  const float size = FontSizeFor(height);
  // fontSize starts at 0 and sizes are at least 12, so the constructor's call gets past this
  // check.
  if (size == fontSize) return;
  // Stored before loading, so a missing font file is reported once per size and not every frame.
  fontSize = size;
  ImFontAtlas& fonts = *ImGui::GetIO().Fonts;
  fonts.Clear();
  std::error_code error;
  if (!std::filesystem::exists(kFontFile, error) || !fonts.AddFontFromFileTTF(kFontFile, size)) {
    log::Warning(kTag, "cannot load ", kFontFile, ", using the built-in font");
    ImFontConfig config;
    config.SizePixels = size;
    fonts.AddFontDefault(&config);
  }
  // Before the first frame the backend builds the atlas itself; later it must be rebuilt here.
  if (deviceObjectsMade) {
    // The old texture goes first, since creating a new one overwrites the backend's record of its
    // name. Creation also stores the new id in the atlas, where Render reads it.
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
  }
}

void ImGuiLayer::NewFrame() {
  // The atlas cannot change inside a frame, so a new height is picked up here.
  LoadFont(window.Height());
  ImGui_ImplOpenGL3_NewFrame();
  deviceObjectsMade = true;
  ReleaseFontSources();
  ImGui_ImplSDL2_NewFrame();
  // The backend takes the size SDL last asked for, which a fullscreen request the display did not
  // carry out leaves wrong: the window's own reading of its drawable is the one the frame uses.
  ImGuiIO& io = ImGui::GetIO();
  const float scale = io.DisplayFramebufferScale.x > 0 ? io.DisplayFramebufferScale.x : 1.0f;
  io.DisplaySize =
      ImVec2(static_cast<float>(window.Width()) / scale, static_cast<float>(window.Height()) / scale);
  ImGui::NewFrame();
}

void ImGuiLayer::ReleaseFontSources() {
  // Once the texture is made, neither the font file nor the atlas pixels are read again until the
  // next LoadFont, which starts from the file.
  ImFontAtlas& fonts = *ImGui::GetIO().Fonts;
  if (fonts.ConfigData.empty() && !fonts.TexPixelsAlpha8 && !fonts.TexPixelsRGBA32) return;
  fonts.ClearInputData();
  fonts.ClearTexData();
}

void ImGuiLayer::Render() {
  ImGui::Render();
  const ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  drawer->Draw(*ImGui::GetDrawData(), atlas.TexID, atlas.TexUvWhitePixel);
}

// ImGui updates both flags in NewFrame, so ask after it.
bool ImGuiLayer::WantsMouse() const { return ImGui::GetIO().WantCaptureMouse; }
bool ImGuiLayer::WantsKeyboard() const { return ImGui::GetIO().WantCaptureKeyboard; }

}  // namespace engine::render::detail
