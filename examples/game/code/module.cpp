#include "blot_texture.h"
#include "boot_config.h"
#include "game_origin.h"
#include "harbour.pb.h"
#include "host/code/module_entry.h"
#include "scene_pipeline.h"
#include "shape_meshes.h"
#include "sky_reflection.h"
#include "views.h"
#include "voyage.h"
#include "wirelet/codec/message_parser.h"

namespace Game {
namespace {

using Origin::BootConfig;
using Tessaroc::Value;
using Tessaroc::ValueList;

Value JumpLogin(const ValueList&) { return BootConfig::Current().jumpLogin; }

Value RegisterLoadScenes(Host::Component& origin, const ValueList& arguments) {
  std::vector<std::string> scenes;
  for (const Value& scene : arguments.at(0).Get<ValueList>()) scenes.push_back(scene.Get<std::string>());
  static_cast<GameOrigin&>(origin).RegisterLoadScenes(std::move(scenes));
  return {};
}

void Describe(Host::CodeModule& module) {
  Host::RegisterComponents<GameOrigin, Voyage, UILoginCtrl, UINoticeCtrl, UIHudCtrl, SkyReflection, BlotTexture,
                           ScenePipeline>();
  Host::RegisterDataAssets<BoxMesh, LatheMesh, IslandMesh, HullMesh, GridMesh, ProbeSceneRendererData>();
  WireletHelper::MessageSchemas::Register<harbour::BerthRequest>("Game");

  BootConfig& config = BootConfig::Current();
  module.AddClass<BootConfig>()
      .AddStaticField("_channel", config.channel)
      .AddStaticField("_guide", config.guide)
      .AddStaticField("_serverURL", config.serverUrl)
      .AddStaticField("_xowner", config.owner)
      .AddStaticField("_jumpLogin", config.jumpLogin)
      .AddStaticField("_usingGate", config.usingGate)
      .AddStaticField("_injectEnv", config.injectEnv)
      .AddStaticField("_tempServerURL", config.servers)
      .AddFunction("JumpLogin", &JumpLogin);
  module.AddClass<GameOrigin>().AddMethod("RegisterLoadScenes", &RegisterLoadScenes);
}

}  // namespace
}  // namespace Game

TESSAROC_CODE_MODULE("Game", Game::Describe)
