/*
 * Remembers the settings asset registered with the host, and builds the display names of the 32
 * rendering layers from three groups of eight. The names are derived data: the getters fill the
 * lists on demand and hand out views into them, and only the source names are described as fields.
 */
#include "render/data/global_settings.h"

#include "base/format.h"
#include "base/global.h"
#include "host/gfx/render_settings.h"
#include "host/scene/fields.h"

namespace Tessaroc::Rendering {

using Settings = KeshRenderPipelineGlobalSettings;

namespace {

struct CachedSettings {
  Host::Ref<Settings> instance;
};

}  // namespace

Host::Ref<Settings>& Settings::cachedInstance() { return Global<CachedSettings>().instance; }

Host::Ref<Settings> Settings::instance() {
  Host::Ref<Settings>& cached = cachedInstance();
  if (!cached) cached = Host::Graphics::Settings().pipelineGlobalSettings.As<Settings>();
  return cached;
}

void Settings::UpdateGraphicsSettings(const Host::Ref<Settings>& newSettings) {
  Host::Ref<Settings>& cached = cachedInstance();
  if (newSettings == cached) return;
  // Host and remembered reference change together; otherwise instance() would go on returning the
  // old settings.
  Host::Graphics::Settings().pipelineGlobalSettings = newSettings;
  cached = newSettings;
}

void Settings::UpdateRenderingLayerNames() {
  constexpr int kLayers = 32;
  const std::array groups{&lightLayerName, &decalLayerName, &renderingTagName};
  m_RenderingLayerNames.resize(kLayers);
  m_PrefixedRenderingLayerNames.resize(kLayers);
  for (int i = 0; i < kLayers; ++i) {
    // The quotient picks the group and the remainder the slot: layer 13 is decalLayerName[5], from
    // 13 / 8 = 1 and 13 % 8 = 5. Layers 24 to 31 have no group and become "Unused 24" and so on.
    m_RenderingLayerNames[i] = i / 8 < std::ssize(groups) ? (*groups[i / 8])[i % 8] : Format("Unused {0}", i);
    m_PrefixedRenderingLayerNames[i] = Format("{0}: {1}", i, m_RenderingLayerNames[i]);
  }
}

Settings::Names Settings::renderingLayerNames() {
  // An empty list means never built. Either getter builds both lists, so the plain and the
  // prefixed names stay in step.
  if (m_RenderingLayerNames.empty()) UpdateRenderingLayerNames();
  return m_RenderingLayerNames;
}

Settings::Names Settings::prefixedRenderingLayerNames() {
  if (m_PrefixedRenderingLayerNames.empty()) UpdateRenderingLayerNames();
  return m_PrefixedRenderingLayerNames;
}

Settings::Names Settings::lightLayerNames() {
  const Names names = renderingLayerNames().first(8);
  // The view that is returned points into this member, so the next call rewrites what an earlier
  // caller still holds.
  m_LightLayerNames.assign(names.begin(), names.end());
  return m_LightLayerNames;
}

Settings::Names Settings::decalLayerNames() {
  const Names names = renderingLayerNames().subspan(8, 8);
  m_DecalLayerNames.assign(names.begin(), names.end());
  return m_DecalLayerNames;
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
  // Visits the fields slot by slot, not group by group: light, decal and tag 0 come before light
  // 1.
  for (int i = 0; i < 8; ++i) {
    fields(kNames[i][0], lightLayerName[i])(kNames[i][1], decalLayerName[i])(kNames[i][2], renderingTagName[i]);
  }
  fields("cameraQualityTypeNames", cameraQualityTypeNames)("deviceLevelProfile", deviceLevelProfile);
}

}  // namespace Tessaroc::Rendering
