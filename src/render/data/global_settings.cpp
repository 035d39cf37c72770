#include "render/data/global_settings.h"

#include "base/format.h"
#include "host/gfx/render_settings.h"
#include "host/scene/fields.h"

namespace Tessaroc::Rendering {

using Settings = KeshRenderPipelineGlobalSettings;

Host::Ref<Settings> Settings::instance() { return Host::Graphics::Settings().pipelineGlobalSettings.As<Settings>(); }

void Settings::UpdateGraphicsSettings(const Host::Ref<Settings>& newSettings) {
  Host::Graphics::Settings().pipelineGlobalSettings = newSettings;
}

void Settings::UpdateRenderingLayerNames() {
  constexpr int kLayers = 32;
  const std::array groups{&lightLayerName, &decalLayerName, &renderingTagName};
  m_names.resize(kLayers);
  m_prefixedNames.resize(kLayers);
  for (int i = 0; i < kLayers; ++i) {
    m_names[i] = i / 8 < std::ssize(groups) ? (*groups[i / 8])[i % 8] : Format("Unused {0}", i);
    m_prefixedNames[i] = Format("{0}: {1}", i, m_names[i]);
  }
}

Settings::Names Settings::renderingLayerNames() {
  if (m_names.empty()) UpdateRenderingLayerNames();
  return m_names;
}

Settings::Names Settings::prefixedRenderingLayerNames() {
  if (m_prefixedNames.empty()) UpdateRenderingLayerNames();
  return m_prefixedNames;
}

void Settings::Describe(Host::Fields& fields) {
  static constexpr std::string_view kNames[8][3] = {
      {"lightLayerName0", "decalLayerName0", "renderingTagName0"},
      {"lightLayerName1", "decalLayerName1", "renderingTagName1"},
      {"lightLayerName2", "decalLayerName2", "renderingTagName2"},
      {"lightLayerName3", "decalLayerName3", "renderingTagName3"},
      {"lightLayerName4", "decalLayerName4", "renderingTagName4"},
      {"lightLayerName5", "decalLayerName5", "renderingTagName5"},
      {"lightLayerName6", "decalLayerName6", "renderingTagName6"},
      {"lightLayerName7", "decalLayerName7", "renderingTagName7"},
  };
  for (int i = 0; i < 8; ++i) {
    fields(kNames[i][0], lightLayerName[i])(kNames[i][1], decalLayerName[i])(kNames[i][2], renderingTagName[i]);
  }
  fields("cameraQualityTypeNames", cameraQualityTypeNames)("deviceLevelProfile", deviceLevelProfile);
}

}  // namespace Tessaroc::Rendering
