#pragma once

#include "host/gfx/render_loop.h"
#include "render/data/camera_data.h"
#include "render/data/global_settings.h"
#include "render/data/pipeline_asset.h"
#include "render/graph/render_graph.h"
#include "render/pipeline/camera_buffers.h"
#include "render/pipeline/render_requests.h"

namespace Tessaroc::Rendering {

/// Draws each base camera with its overlays as one execution of its render graph. It decides each camera's size, sample
/// count and renderer, and which cameras write the final image; the renderers record the passes.
class KeshRenderPipeline final : public Host::RenderPipeline, public CameraBuffers {
 public:
  static Host::Ref<KeshRenderPipelineAsset> currentAsset() { return KeshRenderPipelineAsset::Current(); }
  static Host::Ref<KeshRenderPipelineAsset> defaultAsset() { return KeshRenderPipelineAsset::Default(); }

  /// The rectangle's own size for a camera without data. The camera is not read.
  static glm::ivec2 GetRenderSize(const KeshRenderPipelineAsset& asset, const Host::Camera& camera,
                                  const KeshAdditionalCameraData* additionData, float curDeviceRating,
                                  Host::Rect basePixelRect);
  /// The size whose area suits a device's rating, in multiples of 16. The resolutions are areas.
  static glm::ivec2 GetRenderSize(float baselineRating, int64_t baselineResolution, float deviceRating, int width,
                                  int height, int64_t maxResolution);
  /// The most samples that the device gives when asked for these. Camera and data are not read.
  static int GetMSAA(const Host::Camera& camera, const KeshAdditionalCameraData* additionData, int msaaSamples);

  explicit KeshRenderPipeline(KeshRenderPipelineAsset& asset);
  ~KeshRenderPipeline() override;

  /// An exception from a renderer ends the frame, once what its stack had recorded has run.
  void Render(Host::RenderContext& context, Host::CameraList& cameras) override;

  const Host::Ref<KeshRenderPipelineGlobalSettings>& defaultSettings() const { return m_globalSettings; }
  /// 0 for a device that the global settings do not rate.
  float curDeviceRating() const { return m_deviceRating; }
  RenderGraph& Graph() { return m_renderGraph; }

 private:
  /// Where the cameras of a stack, or one camera alone, end up.
  struct Destination {
    Host::Camera& baseCamera;
    RenderGraph::CameraTargets targets;
    Host::Rect pixelRect;
    bool isDefaultViewport;
  };

  /// One camera's turn.
  struct Turn {
    Host::Camera& camera;
    KeshAdditionalCameraData* data;
    CameraInformation info;
    NextCameraInformation next;
    bool isFinal;
  };

  void RenderStack(Host::RenderContext& context, Host::Camera& camera);
  void RecordStack(Host::RenderContext& context, Host::Camera& camera, KeshAdditionalCameraData* data);
  void RenderSceneCamera(Host::RenderContext& context, Host::Camera& camera);
  void HandleRenderRequests(Host::RenderContext& context, Host::Camera& baseCamera);
  void RecordAlone(Host::RenderContext& context, Host::Camera& camera, KeshAdditionalCameraData* data,
                   Host::Camera& baseCamera, bool isRequest);
  ScriptableRendererOutput RecordCamera(Host::RenderContext& context, const Destination& destination, const Turn& turn,
                                        KeshScriptableRenderer* renderer, ScriptableRendererOutput previous);

  template <class Record>
  void ExecuteGraph(Host::RenderContext& context, const Host::Camera& camera, std::string_view name,
                    bool allowNativePasses, Record record);

  void CollectCameraInformations(const Destination& destination, KeshScriptableRenderer* defaultRenderer);
  CameraInformation CollectCameraInformation(const Destination& destination, const Host::Camera& camera,
                                             const KeshAdditionalCameraData* data,
                                             KeshScriptableRenderer* renderer) const;
  const std::string& TryGetOrAddCameraCachedName(const Host::Camera& camera);

  Host::Ref<KeshRenderPipelineAsset> m_asset;
  Host::Ref<KeshRenderPipelineGlobalSettings> m_globalSettings;
  RenderGraph m_renderGraph{"KeshRenderPipeline"};
  float m_deviceRating = 0;

  // Copies, since listeners and filters may change the lists, and kept so that a steady frame allocates nothing.
  Host::CameraList m_stack;
  std::vector<CameraInformation> m_stackInfos;
  std::vector<RenderRequest> m_requests;
};

}  // namespace Tessaroc::Rendering
