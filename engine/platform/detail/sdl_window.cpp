// The SDL2 side of engine/platform/window.h.
//
// Sections: translation tables, the window state, opening, the event pump, presentation, read-back.
#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "engine/core/log.h"
#include "engine/platform/detail/drawable_size.h"
#include "engine/platform/gl_api.h"
#include "engine/platform/window.h"

namespace engine::platform {
namespace {

constexpr const char* kTag = "WINDOW";

// ---- translation tables ----

// Key values are the USB HID usages SDL's scancodes follow; the keypad's Enter is Return.
static_assert(static_cast<int>(Key::A) == SDL_SCANCODE_A && static_cast<int>(Key::Up) == SDL_SCANCODE_UP &&
              static_cast<int>(Key::RightAlt) == SDL_SCANCODE_RALT);

// Indexed by SDL_GameControllerButton.
constexpr PadButton kButtons[] = {
    PadButton::A,
    PadButton::B,
    PadButton::X,
    PadButton::Y,
    PadButton::Back,
    PadButton::Guide,
    PadButton::Start,
    PadButton::LeftStick,
    PadButton::RightStick,
    PadButton::LeftShoulder,
    PadButton::RightShoulder,
    PadButton::DpadUp,
    PadButton::DpadDown,
    PadButton::DpadLeft,
    PadButton::DpadRight,
};

// Indexed by SDL_GameControllerAxis.
constexpr GamepadAxis kAxes[] = {GamepadAxis::LeftX,  GamepadAxis::LeftY,       GamepadAxis::RightX,
                                 GamepadAxis::RightY, GamepadAxis::LeftTrigger, GamepadAxis::RightTrigger};

Key TranslateKey(SDL_Scancode code) {
  if (code == SDL_SCANCODE_KP_ENTER) return Key::Return;
  return KeyFromCode(static_cast<int>(code)).value_or(Key::Unknown);
}

PadButton TranslateButton(std::uint8_t button) {
  return button < std::size(kButtons) ? kButtons[button] : PadButton::Count;
}

MouseButton TranslateMouseButton(std::uint8_t button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return MouseButton::Left;
    case SDL_BUTTON_MIDDLE:
      return MouseButton::Middle;
    case SDL_BUTTON_RIGHT:
      return MouseButton::Right;
    default:
      return MouseButton::Other;
  }
}

// The raw range is lopsided: -32768 / 32767 is slightly below -1 and is clamped, while 32767 gives
// exactly 1.
float AxisValue(std::int16_t raw) { return std::max(-1.0f, static_cast<float>(raw) / 32767.0f); }

}  // namespace

// ---- the window state ----

struct Window::State {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  Uint32 subsystems = 0;
  bool vsync = false;
  bool minimised = false;
  bool hidden = false;  // hidden after it was shown (a browser's tab behind another)
  std::unordered_map<SDL_JoystickID, SDL_GameController*> gamepads;
  std::function<void(const void*)> observer;
  // The drawable's size as last read, and how many more event pumps read it again. A fullscreen
  // change or a window event may change it, at once or a few frames later (the X server and a
  // window manager answer in their own time), and SDL's own figure may be wrong (DrawableSize).
  std::pair<int, int> drawable{0, 0};
  int recheckPumps = 0;
  static constexpr int kRecheckPumps = 30;

  // Reads the size again; a change comes out as a ResizeEvent.
  void RefreshDrawable(std::vector<Event>& out) {
    const std::pair<int, int> now = detail::DrawableSize(window);
    if (now == drawable) return;
    drawable = now;
    out.push_back(ResizeEvent{now.first, now.second});
  }

  // Window points to drawable pixels (they differ on a high-DPI screen).
  float PixelScale() const {
    int points = 0, pixels = 0, unused = 0;
    SDL_GetWindowSize(window, &points, &unused);
    SDL_GL_GetDrawableSize(window, &pixels, &unused);
    // A window 1280 points wide with 2560 drawable pixels gives 2. The width's ratio serves both
    // axes, and a width of 0 falls back to 1 to avoid dividing by zero.
    return points > 0 ? static_cast<float>(pixels) / static_cast<float>(points) : 1.0f;
  }
  // The cast drops the fraction towards zero: 3 points at scale 1.5 make 4 pixels, and -3 make -4.
  int Pixels(int points, float scale) const { return static_cast<int>(static_cast<float>(points) * scale); }

  std::optional<Event> Translate(const SDL_Event& event);
  std::optional<Event> TranslateWindowEvent(const SDL_WindowEvent& event);
  std::optional<Event> AddGamepad(int deviceIndex);
  std::optional<Event> RemoveGamepad(SDL_JoystickID id);

  // Undoes opening in reverse: controllers close while their subsystem still runs, and the context
  // goes before its window. The null tests let a half-opened state be destroyed, which Open relies
  // on.
  ~State() {
    for (auto& [id, pad] : gamepads) SDL_GameControllerClose(pad);
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    if (subsystems) SDL_QuitSubSystem(subsystems);
  }
};

// ---- opening ----

namespace {

void RequestContextAttributes() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, gl::kContextMajor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gl::kContextMinor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      gl::kEs ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, gl::kEs ? 0 : SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);  // nothing draws with a stencil
}

Uint32 WindowFlags(const WindowOptions& options) {
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  // The desktop kind of fullscreen keeps the screen's current mode instead of switching
  // resolution.
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  return flags;
}

// With no Wayland compositor in sight, SDL's Wayland probe only prints a line from libwayland on
// stderr before the next driver is tried. The other drivers keep SDL's order, so a display that
// exists is found as before; a driver named by the user (SDL_VIDEODRIVER) is always obeyed.
void SkipWaylandWhenAbsent() {
  // A set XDG_RUNTIME_DIR also rules out the shortcut, because Wayland clients look for the
  // compositor's socket there even when WAYLAND_DISPLAY is unset.
  if (SDL_GetHint(SDL_HINT_VIDEODRIVER) || std::getenv("WAYLAND_DISPLAY") || std::getenv("XDG_RUNTIME_DIR"))
    return;
  // Builds a comma-separated list: x11, wayland, dummy becomes "x11,dummy". SDL tries the names
  // from left to right.
  std::string drivers;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string_view driver = SDL_GetVideoDriver(i);
    if (driver == "wayland") continue;
    if (!drivers.empty()) drivers += ',';
    drivers += driver;
  }
  // With no other driver the hint stays unset and SDL makes its own choice.
  if (!drivers.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

// Fingers and the mouse reach the game each by its own road (TouchEvent, Mouse*Event): SDL's
// stand-ins for one made from the other would press a widget twice, or press it with pointer 0
// (the mouse) while the finger holds something else. SDL reads both hints as they change, and a
// user's own setting (the environment) still wins.
void KeepTouchAndMouseApart() {
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

// A stand-in made by SDL from the other device, dropped whatever the hints say.
bool MouseFromTouch(Uint32 which) { return which == SDL_TOUCH_MOUSEID; }
bool TouchFromMouse(SDL_TouchID device) { return device == SDL_MOUSE_TOUCHID; }

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options) {
  assert(options.width > 0 && options.height > 0 && "Window::Open: the size must be positive");
  auto state = std::make_unique<State>();
  SkipWaylandWhenAbsent();
  KeepTouchAndMouseApart();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    log::Error(kTag, "cannot start SDL video: ", SDL_GetError());
    return nullptr;
  }
  state->subsystems = SDL_INIT_VIDEO;
  const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (!std::getenv("SDL_VIDEODRIVER") && (driver == "offscreen" || driver == "dummy")) {
    log::Error(kTag, "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset)");
    return nullptr;
  }
  // Without gamepads the game still runs on the keyboard and the touch screen.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
    state->subsystems |= SDL_INIT_GAMECONTROLLER;
  } else {
    log::Warning(kTag, "no gamepad support: ", SDL_GetError());
  }
  RequestContextAttributes();
  state->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options.width, options.height, WindowFlags(options));
  if (!state->window) {
    log::Error(kTag, "cannot create a ", options.width, "x", options.height, " window: ", SDL_GetError());
    return nullptr;
  }
  state->context = SDL_GL_CreateContext(state->window);
  if (!state->context) {
    log::Error(kTag, "cannot create ", gl::kEs ? "a WebGL 2 (OpenGL ES 3.0)" : "an OpenGL 3.3 core",
               " context: ", SDL_GetError());
    return nullptr;
  }
  SDL_GL_MakeCurrent(state->window, state->context);
  state->drawable = detail::DrawableSize(state->window);
  if (const int version = gl::ContextVersion(); version < gl::kContextMajor * 10 + gl::kContextMinor) {
    log::Error(kTag, "OpenGL ", version / 10, ".", version % 10, " is below ", gl::kContextMajor, ".",
               gl::kContextMinor);
    return nullptr;
  }
  log::Info(kTag, "driver ", SDL_GetCurrentVideoDriver(), ", ", glGetString(GL_RENDERER), ", GL ",
            glGetString(GL_VERSION));
  std::unique_ptr<Window> result(new Window(std::move(state)));
  result->SetVsync(options.vsync);
  return result;
}

Window::Window(std::unique_ptr<State> s) : state(std::move(s)) {}
Window::~Window() = default;

// ---- the event pump ----

std::optional<Event> Window::State::AddGamepad(int deviceIndex) {
  // A device index is just a place in SDL's present list and can shift as pads come and go. The
  // instance ID fetched below stays with the pad while it is connected, and later events carry it.
  if (!SDL_IsGameController(deviceIndex)) return std::nullopt;
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  // SDL announces pads present at start twice on some platforms; report each once.
  if (gamepads.count(id)) return std::nullopt;
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (!pad) {
    log::Warning(kTag, "cannot open gamepad ", deviceIndex, ": ", SDL_GetError());
    return std::nullopt;
  }
  gamepads[id] = pad;
  log::Info(kTag, "gamepad ", id, " added: ", SDL_GameControllerName(pad));
  return GamepadDeviceEvent{id, true};
}

std::optional<Event> Window::State::RemoveGamepad(SDL_JoystickID id) {
  auto found = gamepads.find(id);
  // A pad that was never opened here was never reported as added, so its removal is not reported
  // either.
  if (found == gamepads.end()) return std::nullopt;
  SDL_GameControllerClose(found->second);
  gamepads.erase(found);
  log::Info(kTag, "gamepad ", id, " removed");
  return GamepadDeviceEvent{id, false};
}

std::optional<Event> Window::State::TranslateWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_SHOWN:
      recheckPumps = kRecheckPumps;
      if (!hidden) return std::nullopt;  // the first showing of a new window
      hidden = false;
      return MinimiseEvent{false};
    case SDL_WINDOWEVENT_HIDDEN:
      // A browser's tab put behind another (its page hidden) is the web's way to the background.
      if (hidden) return std::nullopt;
      hidden = true;
      return MinimiseEvent{true};
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      // The size is read from the drawable itself when the pump ends (RefreshDrawable).
      recheckPumps = kRecheckPumps;
      return std::nullopt;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      return FocusEvent{true};
    case SDL_WINDOWEVENT_FOCUS_LOST:
      return FocusEvent{false};
    case SDL_WINDOWEVENT_MINIMIZED:
      minimised = true;
      return MinimiseEvent{true};
    case SDL_WINDOWEVENT_RESTORED:
      recheckPumps = kRecheckPumps;
      // RESTORED also ends a maximise; only the end of a minimise resumes the game.
      if (!minimised) return std::nullopt;
      minimised = false;
      return MinimiseEvent{false};
    case SDL_WINDOWEVENT_CLOSE:
      return QuitEvent{};
    default:
      return std::nullopt;
  }
}

std::optional<Event> Window::State::Translate(const SDL_Event& event) {
  const float scale = PixelScale();
  switch (event.type) {
    case SDL_QUIT:
      return QuitEvent{};
    case SDL_WINDOWEVENT:
      return TranslateWindowEvent(event.window);
    case SDL_APP_WILLENTERBACKGROUND:
      minimised = true;
      return MinimiseEvent{true};
    case SDL_APP_DIDENTERFOREGROUND:
      minimised = false;
      return MinimiseEvent{false};
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return KeyEvent{TranslateKey(event.key.keysym.scancode), event.type == SDL_KEYDOWN,
                      event.key.repeat != 0};
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (MouseFromTouch(event.button.which)) return std::nullopt;
      return MouseButtonEvent{TranslateMouseButton(event.button.button), event.type == SDL_MOUSEBUTTONDOWN,
                              Pixels(event.button.x, scale), Pixels(event.button.y, scale)};
    case SDL_MOUSEMOTION:
      if (MouseFromTouch(event.motion.which)) return std::nullopt;
      return MouseMotionEvent{Pixels(event.motion.x, scale), Pixels(event.motion.y, scale),
                              Pixels(event.motion.xrel, scale), Pixels(event.motion.yrel, scale)};
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      const SDL_TouchFingerEvent& f = event.tfinger;
      if (TouchFromMouse(f.touchId)) return std::nullopt;
      const TouchPhase phase = event.type == SDL_FINGERDOWN ? TouchPhase::Down
                               : event.type == SDL_FINGERUP ? TouchPhase::Up
                                                            : TouchPhase::Motion;
      return TouchEvent{
          phase, static_cast<std::int64_t>(f.touchId), static_cast<std::int64_t>(f.fingerId), f.x, f.y, f.dx,
          f.dy};
    }
    case SDL_CONTROLLERDEVICEADDED:
      return AddGamepad(event.cdevice.which);
    case SDL_CONTROLLERDEVICEREMOVED:
      return RemoveGamepad(event.cdevice.which);
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      return GamepadButtonEvent{event.cbutton.which, TranslateButton(event.cbutton.button),
                                event.type == SDL_CONTROLLERBUTTONDOWN};
    case SDL_CONTROLLERAXISMOTION:
      if (event.caxis.axis >= std::size(kAxes)) return std::nullopt;
      return GamepadAxisEvent{event.caxis.which, kAxes[event.caxis.axis], AxisValue(event.caxis.value)};
    default:
      return std::nullopt;
  }
}

void Window::PollEvents(std::vector<Event>& out) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (state->observer) state->observer(&event);
    if (auto translated = state->Translate(event)) out.push_back(*translated);
  }
  if (state->recheckPumps > 0) {
    --state->recheckPumps;
    state->RefreshDrawable(out);
  }
}

void Window::SetNativeEventObserver(std::function<void(const void*)> observer) {
  state->observer = std::move(observer);
}

// ---- presentation ----

void Window::SwapBuffers() { SDL_GL_SwapWindow(state->window); }

int Window::Width() const { return state->drawable.first; }

int Window::Height() const { return state->drawable.second; }

bool Window::Fullscreen() const {
  // The desktop flag contains the bit of ordinary fullscreen, so either kind makes this true.
  return (SDL_GetWindowFlags(state->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::SetFullscreen(bool on) {
  if (SDL_SetWindowFullscreen(state->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    log::Warning(kTag, "cannot ", on ? "enter" : "leave", " fullscreen: ", SDL_GetError());
  }
  // SDL's size follows the request at once, the drawable's only when the server (and a window
  // manager, if any) did it: it is read again at the next pumps.
  state->recheckPumps = State::kRecheckPumps;
}

// Acts on the current GL context. After a refusal Vsync() still returns the last setting the
// driver accepted.
bool Window::SetVsync(bool on) {
  if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0) {
    log::Info(kTag, "the driver keeps its own swap interval (vsync ", on ? "on" : "off",
              " refused): ", SDL_GetError());
    return false;
  }
  state->vsync = on;
  return true;
}

bool Window::Vsync() const { return state->vsync; }

int Window::RefreshRate() const {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(state->window);
  // The result 0 means unknown: no display was found, its mode could not be read, or SDL reports
  // no rate for it.
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
  return mode.refresh_rate;
}

// The window keeps ownership of both handles; they become invalid when it is destroyed.
NativeHandles Window::Native() const { return {state->window, state->context}; }

// ---- message boxes ----

bool ShowMessageBox(MessageKind kind, const std::string& title, const std::string& message) {
  const Uint32 flags = kind == MessageKind::Error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_WARNING;
  // The null parent lets this work before a window exists or after opening one failed. The call
  // blocks until the user closes the box.
  return SDL_ShowSimpleMessageBox(flags, title.c_str(), message.c_str(), nullptr) == 0;
}

// ---- read-back ----

Image Window::ReadBackBuffer() const {
  // Needs this window's context to be current, and must run before SwapBuffers, after which the
  // back buffer's content is undefined.
  Image image;
  image.width = Width();
  image.height = Height();
  image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
  GLint previous = 0;
  // Remembered and bound again after the read, so a caller with its own framebuffer bound can go
  // on using it.
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  // Rows are packed without padding, matching the buffer size computed above.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
  // GL's first row is the bottom one; images start at the top.
  const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
  std::vector<std::uint8_t> row(stride);
  // Swaps rows from the outside in. With height 5 it swaps 0 with 4 and 1 with 3, and leaves row 2
  // in place; a height of 0 or 1 swaps nothing.
  for (int top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom) {
    std::uint8_t* a = image.rgba.data() + top * stride;
    std::uint8_t* b = image.rgba.data() + bottom * stride;
    std::memcpy(row.data(), a, stride);
    std::memcpy(a, b, stride);
    std::memcpy(b, row.data(), stride);
  }
  // The back buffer's alpha is whatever blending left there; a screenshot is opaque.
  for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  return image;
}

}  // namespace engine::platform
