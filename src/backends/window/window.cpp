#include "backends/window/window.h"

#include <SDL.h>

#include "host/system/lifecycle.h"
#include "host/system/screen.h"
#include "host/ui/input.h"

namespace Host::Window {

namespace {

using Kind = Input::Change::Kind;

std::optional<Input::Key> KeyOf(SDL_Keycode code) {
  using enum Input::Key;
  constexpr std::pair<SDL_Keycode, Input::Key> kKeys[] = {
      {SDLK_ESCAPE, Back}, {SDLK_AC_BACK, Back}, {SDLK_RETURN, Submit}, {SDLK_LEFT, Left},
      {SDLK_RIGHT, Right}, {SDLK_UP, Up},        {SDLK_DOWN, Down}};
  for (const auto& [known, key] : kKeys) {
    if (known == code) return key;
  }
  return std::nullopt;
}

/// Video and the GL library stay for the rest of the process: a driver that is unloaded does not free what it holds.
void StartVideo() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) throw Gles::UnavailableError(SDL_GetError());
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_DEBUG_FLAG);
  for (const SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE})
    SDL_GL_SetAttribute(channel, 8);
  if (SDL_GL_LoadLibrary(nullptr) != 0) throw Gles::UnavailableError(SDL_GetError());
}

class SdlWindow final : public Gles::Context {
 public:
  SdlWindow(Application& application, const std::string& title);

  bool HasScreen() const override { return true; }
  void Swap() override;

 private:
  void Handle(const SDL_Event& event);
  void HandleWindowEvent(const SDL_WindowEvent& event);
  void FeedPointer(Kind kind, int x, int y);

  Application& m_application;
  std::unique_ptr<SDL_Window, decltype(&SDL_DestroyWindow)> m_window{nullptr, &SDL_DestroyWindow};
  std::unique_ptr<void, decltype(&SDL_GL_DeleteContext)> m_context{nullptr, &SDL_GL_DeleteContext};
  Vec2 m_pointer{0};
};

SdlWindow::SdlWindow(Application& application, const std::string& title) : m_application(application) {
  StartVideo();
  m_window.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Screen::Size().x,
                                  Screen::Size().y, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE));
  if (m_window) m_context.reset(SDL_GL_CreateContext(m_window.get()));
  if (!m_context) throw Gles::UnavailableError(SDL_GetError());
}

void SdlWindow::Swap() {
  SDL_GL_SwapWindow(m_window.get());
  for (SDL_Event event; SDL_PollEvent(&event);) Handle(event);
}

void SdlWindow::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      return Lifecycle::RequestQuit();
    case SDL_WINDOWEVENT:
      return HandleWindowEvent(event.window);
    case SDL_MOUSEMOTION:
      return FeedPointer(Kind::PointerMove, event.motion.x, event.motion.y);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.button != SDL_BUTTON_LEFT) return;
      return FeedPointer(event.button.state == SDL_PRESSED ? Kind::PointerDown : Kind::PointerUp, event.button.x,
                         event.button.y);
    case SDL_MOUSEWHEEL:
      return Input::Feed({Kind::Scroll, m_pointer, {event.wheel.x, event.wheel.y}});
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (const auto key = KeyOf(event.key.keysym.sym); key && !event.key.repeat) {
        Input::Feed({.kind = event.type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp, .key = *key});
      }
  }
}

void SdlWindow::HandleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      return Screen::SetSize({event.data1, event.data2});
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
      return m_application.SetFocused(event.event == SDL_WINDOWEVENT_FOCUS_GAINED);
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
      return m_application.SetPaused(event.event == SDL_WINDOWEVENT_MINIMIZED);
  }
}

void SdlWindow::FeedPointer(Kind kind, int x, int y) {
  m_pointer = Vec2(x, Screen::Size().y - 1 - y) + 0.5f;
  Input::Feed({kind, m_pointer});
}

}  // namespace

bool DisplayExists() {
  return std::ranges::any_of(std::array{"DISPLAY", "WAYLAND_DISPLAY"}, [](const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
  });
}

std::unique_ptr<Gles::Context> Open(Application& application, const std::string& title) {
  return std::make_unique<SdlWindow>(application, title);
}

}  // namespace Host::Window
