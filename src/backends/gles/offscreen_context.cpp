/*
 * Creates an OpenGL ES 3.1 debug context through surfaceless EGL and makes it current on the
 * calling thread, with no window or surface behind it. Each step depends on the one before, and a
 * failure ends construction with UnavailableError.
 */
#include "backends/gles/gles_device.h"

#include <epoxy/egl.h>

namespace Host::Gles {

namespace {

class OffscreenContext final : public Context {
 public:
  OffscreenContext() {
    // The order matters: the extension query itself needs EGL. EGL_NO_DISPLAY asks for client
    // extensions, which can be read before a display exists.
    if (!epoxy_has_egl() || !epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless"))
      throw UnavailableError("there is no surfaceless EGL");
    m_display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, nullptr, nullptr);
    if (!eglInitialize(m_display, nullptr, nullptr) || !eglBindAPI(EGL_OPENGL_ES_API))
      throw UnavailableError("EGL does not start");

    const EGLint wanted[] = {
        EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 1, EGL_CONTEXT_OPENGL_DEBUG, EGL_TRUE, EGL_NONE};
    m_context = eglCreateContext(m_display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, wanted);
    if (m_context == EGL_NO_CONTEXT || !eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context))
      throw UnavailableError("the driver refuses the context");
  }

  // The display is the process's and stays initialised: ending it unloads the driver, which does not free what it
  // holds.
  ~OffscreenContext() override {
    // Released first, because EGL puts off destroying a context that is still current.
    eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(m_display, m_context);
  }

 private:
  EGLDisplay m_display = EGL_NO_DISPLAY;
  EGLContext m_context = EGL_NO_CONTEXT;
};

}  // namespace

std::unique_ptr<Context> CreateOffscreenContext() { return std::make_unique<OffscreenContext>(); }

}  // namespace Host::Gles
