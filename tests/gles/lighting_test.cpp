#include <gmock/gmock.h>

#include "pipeline_pixels.h"

namespace Testing {
namespace {

using Host::KeywordSet;

/// Every set that holds one keyword of each group, where a group's empty text stands for none of them.
std::vector<KeywordSet> Combinations(const std::vector<std::vector<std::string>>& groups) {
  std::vector<KeywordSet> sets(1);
  for (const std::vector<std::string>& group : groups) {
    std::vector<KeywordSet> grown;
    for (const KeywordSet& set : sets) {
      for (const std::string& keyword : group) {
        grown.push_back(set);
        if (!keyword.empty()) grown.back().Set(keyword, true);
      }
    }
    sets = std::move(grown);
  }
  return sets;
}

TEST_F(PipelinePixels, EveryVariantOfTheSceneShadersCompiles) {
  Host::Device& device = Host::Graphics::CurrentDevice();
  // The main light's shadows are plain or cascaded; soft shadows need a map.
  const auto shadows = Combinations({{"", "_MAIN_LIGHT_SHADOWS", "_MAIN_LIGHT_SHADOWS_CASCADE"},
                                     {"", "_MAIN_LIGHT_STATIC_SHADOWS"},
                                     {"", "_ADDITIONAL_LIGHT_SHADOWS"},
                                     {"", "_SHADOWS_SOFT"}});
  const auto gathering = Combinations({{"", "GPU_PIPELINE", "_GATHER_BY_LOOP"},
                                       {"", "_ADDITIONAL_LIGHTS"},
                                       {"", "CLUSTER_DECAL"},
                                       {"", "LIGHTING_PASS_OUTPUT_NEED_NORMAL"}});
  const Host::ShaderData& lit = device.Prepare(Host::Shader::Find("Scene/Lit")->Data());
  for (const KeywordSet& shadow : shadows) {
    for (const KeywordSet& gather : gathering) {
      KeywordSet both = shadow;
      for (const Host::Keyword keyword : gather.All()) both.Set(keyword, true);
      device.WarmUp(lit, both);
    }
  }
  for (const std::string name : {"Scene/Unlit", "Scene/Sky"}) {
    device.WarmUp(device.Prepare(Host::Shader::Find(name)->Data()), {});
  }
  const Host::ShaderData& cluster = asset->Resources().shaders.clusterCullCS->Data();
  device.WarmUp(device.Prepare(cluster), {});
}

}  // namespace
}  // namespace Testing
