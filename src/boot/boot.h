#pragma once

#include <boost/describe/enum.hpp>
#include <string>
#include <vector>

#include "boot/xerror_processor.h"
#include "host/scene/scene_object.h"

namespace Boot {

BOOST_DEFINE_ENUM_CLASS(ServerName, dev3, devb, devq, us_pre, us_pro, us_review, qa0, qa1, qa2, qa3, qa4, qa5)

/// For each ServerName, in order: its name and its endpoint.
using ServerTable = std::vector<std::vector<std::string>>;

/// A mark that a scene may carry.
class HotUpdate final : public Host::Component {};

/// In the first scene: updates the content, loads the downloaded module "Game", hands it its configuration and loads
/// its login scene. An exception, such as a missing or malformed asset, ends the sequence where it is, and the screen
/// stays as it was.
class Boot final : public Host::Component {
 public:
  /// With the endpoints of the package's settings; one that these lack is empty.
  static ServerTable _tempServerURL();

  /// Fails, naming settings.json and the row, when the package's settings give a server that ServerName lacks.
  static void RefuseUnknownServers();

  /// For an editor: takes `_xowner` and `_serversURL` from the selected server.
  void OnChangeSerURL();

  void Describe(Host::Fields& fields) override;

  bool _guide = false;
  std::string _channel;
  std::string _version;
  std::string _locale = "en_us";
  std::string _addressableURL;
  std::string _serversURL;
  std::string _xowner;
  bool _jumpLogin = false;
  bool _usingGate = true;
  std::string _injectEnv;
  ServerName _selectServerName = ServerName::dev3;

 private:
  void OnCreate() override;
  void OnFirstFrame() override;
  static void CreateAOTMonoSingleton();
  void FinishUpdate();
  Host::Routine HandOver();
  /// Compiles the shader variants labelled "all_shader", which stay loaded.
  static Host::Routine WarmUpShader();
  /// Loads the metadata of "aot_list.json" and then the code modules of "hotfix_list.json", in order and each list once
  /// a process, then calls `onLoadComplete`. They come through the addressable asset system, and so from bundles that
  /// match the signed catalogue.
  static Host::Routine ToLoadDLL(Tessaroc::Action onLoadComplete);
  Host::Routine EnterGame();
  bool ConfigureGame() const;
  static Host::Routine LoadingLogic(Host::Ref<Host::SceneObject> updatePanel);

  XErrorProcessor m_errorProcessor;
  Host::Ref<Host::SceneObject> m_updatePanel;
};

}  // namespace Boot
