#pragma once

#include "base/global.h"
#include "sdk/analytics/thinking_game_wrapper.h"

namespace Tessaroc {

BOOST_DEFINE_ENUM_CLASS(GraphicAPIVersion, OpenGLES3_0, OpenGLES3_1, OpenGLES3_2, OpenGLES3_Unknown, Vulkan1_0,
                        Vulkan1_1, Vulkan1_2, Vulkan1_3, Vulkan1_4, Vulkan1_5, Vulkan_Unknown, OpenGLES2_0, Metal,
                        DirectX9, DirectX11_0, DirectX11_1, OpenGL, Other)

/// Game analytics. Its first use queues the graphics device's properties, to be set once.
class QevThinkingGame final : public Android::QevThinkingGameAndroid {
 public:
  static QevThinkingGame& Instance() { return Global<QevThinkingGame>(); }
  static GraphicAPIVersion GetGraphicAPIVersion();

  // These refuse an empty name or text with an error line.
  void TraceEvent(const std::string& eventName, const std::string& paramsJson) override;
  void UserSet(QevUserTraceType type, const std::string& paramsJson) override;

 private:
  friend Access;
  QevThinkingGame();

  void SendGraphicsProperties();
};

}  // namespace Tessaroc
