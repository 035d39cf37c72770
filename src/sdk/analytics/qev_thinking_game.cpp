/*
 * Sends events and user properties to game analytics, and works out the graphics API version.
 * Construction queues one action, which reads the device's capabilities, matches them against
 * kRules and sends the result as user properties. TraceEvent and UserSet check for empty input
 * before the Android wrapper gets the call.
 */
#include "sdk/analytics/qev_thinking_game.h"

#include "base/json.h"
#include "base/text.h"
#include "host/gfx/device_caps.h"
#include "sdk/bridge/callback_queue.h"
#include "sdk/bridge/sdk_log.h"

namespace Tessaroc {

namespace {

using Api = Host::GraphicsApi;
using enum GraphicAPIVersion;

// An empty mark fits any version text, so such a rule matches on the API alone and must follow the
// marked rules of the same API.
struct VersionRule {
  Api api;
  std::string_view mark;
  GraphicAPIVersion version;
};

// The first rule whose mark is in the device's version text holds.
constexpr VersionRule kRules[] = {
    {Api::OpenGLES3, "3.2", OpenGLES3_2},
    {Api::OpenGLES3, "3.1", OpenGLES3_1},
    {Api::OpenGLES3, "3.0", OpenGLES3_0},
    {Api::OpenGLES3, "", OpenGLES3_Unknown},
    {Api::OpenGLES2, "", OpenGLES2_0},
    {Api::Metal, "", Metal},
    {Api::Vulkan, "1.0.", Vulkan1_0},
    {Api::Vulkan, "1.1.", Vulkan1_1},
    {Api::Vulkan, "1.2.", Vulkan1_2},
    {Api::Vulkan, "1.3.", Vulkan1_3},
    {Api::Vulkan, "1.4.", Vulkan1_4},
    {Api::Vulkan, "1.5.", Vulkan1_5},
    {Api::Vulkan, "", Vulkan_Unknown},
    {Api::Direct3D11, "level 11.0", DirectX11_0},
    {Api::Direct3D11, "level 11.1", DirectX11_1},
    {Api::OpenGLCore, "", OpenGL},
};

}  // namespace

// The action keeps `this`, so the object must still exist when Drain runs it.
QevThinkingGame::QevThinkingGame() { CallbackQueue::Enqueue({this, &QevThinkingGame::SendGraphicsProperties}); }

// With OpenGLES3 and a text holding "3.1" but not "3.2", the first rule fails and the second gives
// OpenGLES3_1. Direct3D11 has no rule with an empty mark, so a feature level without a rule gives
// Other.
GraphicAPIVersion QevThinkingGame::GetGraphicAPIVersion() {
  const Host::DeviceCaps& caps = Host::Graphics::Caps();
  for (const auto& [api, mark, version] : kRules) {
    if (caps.api == api && Contains(caps.apiVersion, mark)) return version;
  }
  return Other;
}

void QevThinkingGame::SendGraphicsProperties() {
  const Host::DeviceCaps& caps = Host::Graphics::Caps();
  const ValueMap properties{
      {"qev__graphics_shader_level", caps.shaderLevel},
      {"qev__graphics_device_type", ToText(caps.api)},
      {"qev__graphics_api_version", ToText(GetGraphicAPIVersion())},
      {"qev__graphics_ASTC_4x4", caps.astc},
      {"qev__graphics_ASTC_HDR_4x4", caps.astcHdr},
      {"qev__graphics_supports_ray_tracing", caps.rayTracing},
  };
  UserSet(QevUserTraceType::USER_SETONCE, ToJson(properties));
}

void QevThinkingGame::TraceEvent(const std::string& eventName, const std::string& paramsJson) {
  if (eventName.empty()) return SdkLog::Error(" `eventName` must not be empty.");
  // The qualified name picks the base version; a plain call would come back here without end.
  QevThinkingGameAndroid::TraceEvent(eventName, paramsJson);
}

void QevThinkingGame::UserSet(QevUserTraceType type, const std::string& paramsJson) {
  if (paramsJson.empty()) return SdkLog::Error(" `paramsJson` must not be empty.");
  QevThinkingGameAndroid::UserSet(type, paramsJson);
}

}  // namespace Tessaroc
