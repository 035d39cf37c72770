#pragma once

#include <memory>

#include "base/errors.h"
#include "host/gfx/device.h"

namespace Host::Gles {

/// This machine cannot give an OpenGL ES 3.1 context.
class UnavailableError : public Tessaroc::Error {
 public:
  explicit UnavailableError(const std::string& reason) : Error("OpenGL ES 3.1 is not available: " + reason) {}
};

/// A context that is current on the main thread for as long as it exists.
class Context {
 public:
  virtual ~Context() = default;

  virtual bool HasScreen() const { return false; }
  /// Shows what was drawn into the default framebuffer.
  virtual void Swap() {}
};

/// Needs neither a display nor a graphics card. Throws UnavailableError.
std::unique_ptr<Context> CreateOffscreenContext();

/// The device for Graphics::SetDevice. Shader errors, commands that make no sense and the driver's debug output become
/// error entries that begin with "[gles]".
std::unique_ptr<Device> CreateDevice(std::unique_ptr<Context> context);

}  // namespace Host::Gles
