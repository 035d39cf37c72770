#pragma once

#include <span>

#include "host/gfx/camera.h"
#include "render/data/shadow_settings.h"
#include "render/graph/handles.h"

namespace Host {
class RenderContext;
class VolumeStack;
}  // namespace Host

namespace Tessaroc::Rendering {

class KeshAdditionalCameraData;
class RenderGraph;

/// What a renderer hands on to the next camera of the stack.
struct ScriptableRendererOutput {
  TextureHandle colorBuffer;
  TextureHandle depthBuffer;
};

/// What the pipeline settles for each camera of a stack before any is recorded.
struct CameraInformation {
  static constexpr CameraInformation Invalid() { return {}; }

  bool valid = false;
  int renderWidth = 0;
  int renderHeight = 0;
  int msaa = 1;
  bool attemptReduceSwitchRT = false;
  bool supportMinimalMode = false;
};

struct NextCameraInformation {
  /// Of the first valid camera from `nextId` on; without one, the size of the rectangle.
  static NextCameraInformation Get(std::span<const CameraInformation> cameraInfos, Host::Rect basePixelRect,
                                   int nextId);

  int renderWidth = 0;
  int renderHeight = 0;
  int msaa = 1;
  bool attemptReduceSwitchRT = false;
};

struct GetSupportMinimalModeParameters {
  glm::ivec2 renderSize{0};
  Host::Rect basePixelRect;
  bool isDefaultViewport = false;  ///< The base camera covers its whole target.
};

struct SetupRenderGraphParameters {
  /// Size and sample count come from the information, which makes the camera minimal only when it is also final.
  SetupRenderGraphParameters(Host::Camera& camera, KeshAdditionalCameraData* additionData, Host::VolumeStack& stack,
                             TextureHandle colorBuffer, TextureHandle depthBuffer, TextureHandle colorCameraTarget,
                             TextureHandle depthCameraTarget, const CameraInformation& cameraInformation,
                             bool blitToFinal, Host::Rect basePixelRect, bool isDefaultViewport,
                             const NextCameraInformation& nextCameraInfo, Host::Camera& baseCamera,
                             float curDeviceRating)
      : camera(camera),
        baseCamera(baseCamera),
        additionData(additionData),
        stack(stack),
        colorBuffer(colorBuffer),
        depthBuffer(depthBuffer),
        colorCameraTarget(colorCameraTarget),
        depthCameraTarget(depthCameraTarget),
        renderWidth(cameraInformation.renderWidth),
        renderHeight(cameraInformation.renderHeight),
        msaa(cameraInformation.msaa),
        isMinimalMode(cameraInformation.supportMinimalMode && blitToFinal),
        blitToFinal(blitToFinal),
        basePixelRect(basePixelRect),
        isDefaultViewport(isDefaultViewport),
        nextCameraInfo(nextCameraInfo),
        curDeviceRating(curDeviceRating) {}

  Host::Camera& camera;
  Host::Camera& baseCamera;
  KeshAdditionalCameraData* additionData;  ///< Null when the camera has none.
  Host::VolumeStack& stack;
  // From the previous camera of the stack; null for the first.
  TextureHandle colorBuffer;
  TextureHandle depthBuffer;
  // The base camera's.
  TextureHandle colorCameraTarget;
  TextureHandle depthCameraTarget;
  int renderWidth;
  int renderHeight;
  int msaa;
  bool isMinimalMode;  ///< Draw straight into the camera targets. Only a final camera does.
  bool blitToFinal;    ///< The image goes into the camera target. Several cameras of a stack can be final.
  Host::Rect basePixelRect;
  bool isDefaultViewport;
  NextCameraInformation nextCameraInfo;
  float curDeviceRating;
};

/// Turns a camera into passes. The pipeline first asks the three questions for every camera of a stack, then has each
/// recorded in turn. One renderer serves every camera that uses it. The asset disposes it before destroying it.
class KeshScriptableRenderer {
 public:
  virtual ~KeshScriptableRenderer() = default;

  void Dispose() { Dispose(true); }
  /// Where a renderer gives up what it holds in the graph's pools or the host; the base has nothing to give up.
  virtual void Dispose(bool /*disposing*/) {}

  /// What the pipeline calls. Unless it is overridden, it calls the simpler form below.
  virtual ScriptableRendererOutput SetupRenderGraph(RenderGraph& graph, Host::RenderContext& context,
                                                    const SetupRenderGraphParameters& parameters);
  virtual ScriptableRendererOutput SetupRenderGraph(RenderGraph& graph, Host::RenderContext& context,
                                                    Host::Camera& camera, KeshAdditionalCameraData* additionData,
                                                    Host::VolumeStack& stack, TextureHandle colorBuffer,
                                                    TextureHandle backBuffer, bool isFinal);

  virtual bool AttemptReduceSwitchRT(const Host::Camera& camera, const KeshAdditionalCameraData* additionData) = 0;
  /// The sample count that it would like.
  virtual int MSAA(const Host::Camera& camera, const KeshAdditionalCameraData* additionData) = 0;
  virtual bool SupportMinimalMode(const Host::Camera& camera, const KeshAdditionalCameraData* additionData,
                                  const GetSupportMinimalModeParameters& parameters) = 0;
};

/// One entry of the pipeline asset's list of renderers.
class KeshScriptableRendererData : public Host::DataAsset {
 public:
  virtual bool MainLightShadowCastEnabled() const { return false; }
  virtual CascadeCount MainLightShadowCascadeCount() const { return CascadeCount::_1; }
  virtual bool MainLightStaticShadowCastEnabled() const { return false; }
  virtual CascadeCount MainLightStaticShadowCascadeCount() const { return CascadeCount::_1; }
  virtual std::unique_ptr<KeshScriptableRenderer> Create() = 0;

  std::unique_ptr<KeshScriptableRenderer> InternalCreate() {
    m_isInvalidated = false;
    return Create();
  }

  /// Has its renderer made again at the next lookup.
  void MarkDirty() { m_isInvalidated = true; }
  bool IsInvalidated() const { return m_isInvalidated; }

  void OnValidate() override { MarkDirty(); }

 private:
  bool m_isInvalidated = false;
};

}  // namespace Tessaroc::Rendering
