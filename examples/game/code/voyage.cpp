/*
 * Runs the voyage as a coroutine over a fixed list of steps, each of which starts asynchronous
 * work and returns. Sail makes a new Leg for a step, calls the step and waits until a callback
 * ends that leg with Arrive or Fail; then it reports the line and goes on or stops. The callbacks
 * find their leg through m_leg, so one that comes late meets whichever leg is current. The order
 * matters: the berth needs the captain from the sign-in and the open connection, and the tide
 * table is read after the update.
 */
#include "voyage.h"

#include "base/errors.h"
#include "base/format.h"
#include "base/text.h"
#include "boot_config.h"
#include "bundles/loader/asset_bundle_manager.h"
#include "game_origin.h"
#include "harbour.pb.h"
#include "host/system/package.h"
#include "sdk/controller/sdk_controller.h"
#include "updater/app_updater_manager.h"
#include "wirelet/codec/wirelet_util.h"
#include "wirelet/gate/app_updater_http_requester.h"

namespace Game {
namespace {

using Framework::Utils::AOTEventManager;
using Tessaroc::Format;
using Tessaroc::AppUpdaterLib::Runtime::AppUpdaterManager;
using Bundles = Tessaroc::AssetBundleManager::Runtime::AssetBundleManager;
namespace AOTEventType = Framework::Utils::AOTEventType;

/// The updated bundle "harbour" holds it.
constexpr const char* kTideTable = "harbour/tides";

struct Address {
  std::string host;
  int port = 0;
};

/// Reads "tcp://host:port".
Address GateAddress(std::string_view url) {
  const std::string_view scheme = "tcp://";
  const size_t colon = url.rfind(':');
  const std::optional<int> port = colon == url.npos ? std::nullopt : Tessaroc::ParseNumber<int>(url.substr(colon + 1));
  if (!url.starts_with(scheme) || colon < scheme.size() || !port)
    throw Tessaroc::ArgumentError(Format("The server address \"{0}\" is not tcp://HOST:PORT", url));
  return {std::string(url.substr(scheme.size(), colon - scheme.size())), *port};
}

}  // namespace

/// One step of the voyage. Only its first ending counts.
struct Voyage::Leg {
  bool IsDone() const { return done; }
  void Arrive(std::string text) { End(std::move(text), false); }
  void Fail(std::string text) { End(std::move(text), true); }
  void End(std::string text, bool asFailure) {
    // Several callbacks may try to end one leg, such as a refusal and then a lost connection. The
    // first sets the line and the flag; the others change nothing.
    if (std::exchange(done, true)) return;
    line = std::move(text);
    failed = asFailure;
  }

  bool done = false;
  bool failed = false;
  std::string line;
};

void Voyage::SetSail() {
  if (std::exchange(m_sailing, true)) return;
  StartRoutine(Sail());
}

void Voyage::OnDestroy() {
  // The listeners are bound to this object, so they must be gone before it is.
  StopListeningForSignIn();
  m_harbour.Dispose();
}

Host::Routine Voyage::Sail() {
  using Step = void (Voyage::*)();
  for (const Step step :
       {&Voyage::SignIn, &Voyage::ReachHarbour, &Voyage::AskForBerth, &Voyage::UpdateResources, &Voyage::ReadTides}) {
    // Set before the step runs, so that a callback made from inside the step already finds its
    // leg. The local copy keeps the leg alive while the routine waits.
    const auto leg = m_leg = std::make_shared<Leg>();
    try {
      (this->*step)();
    } catch (const std::exception& error) {
      // A step that throws, as ReachHarbour does for a malformed address, ends like one whose
      // callback reports a failure.
      leg->Fail(Tessaroc::ErrorText(error));
    }
    co_await Host::Finished(leg);
    Report(leg->line, leg->failed);
    if (leg->failed) {
      m_sailing = false;
      co_return;
    }
  }
  Report("Setting sail for the open sea", false);
  // Cleared before the scene changes, since this object lives on and must accept another SetSail.
  m_sailing = false;
  GameOrigin::GoToGame();
}

void Voyage::Report(const std::string& line, bool failed) {
  const std::string text = failed ? "Failed: " + line : line;
  failed ? Host::Console::Error("[voyage] " + text) : Host::Console::Log("[voyage] " + text);
  Evt_Progress(text);
}

void Voyage::SignIn() {
  // Drops listeners left by an earlier attempt, so that one sign-in is not answered twice.
  StopListeningForSignIn();
  m_signingIn = true;
  AOTEventManager::AddListener(AOTEventType::SDK_Account_LoginSuccess, {this, &Voyage::OnSignedIn});
  AOTEventManager::AddListener(AOTEventType::SDK_Account_LoginFail, {this, &Voyage::OnSignInFailed});
  SDK::SDKController::Instance()->Login();
}

void Voyage::StopListeningForSignIn() {
  // The flag is true just while both listeners are added, which makes this harmless to call at any
  // time, also twice.
  if (!std::exchange(m_signingIn, false)) return;
  AOTEventManager::RemoveListener(AOTEventType::SDK_Account_LoginSuccess, {this, &Voyage::OnSignedIn});
  AOTEventManager::RemoveListener(AOTEventType::SDK_Account_LoginFail, {this, &Voyage::OnSignInFailed});
}

void Voyage::OnSignedIn(const AOTEventManager::Payload& payload) {
  StopListeningForSignIn();
  // The first item of the payload holds the session. AskForBerth later sends this id as the
  // captain.
  m_captain = payload->at(0).Get<Tessaroc::QevSession>().Vrnid;
  m_leg->Arrive("Signed in as " + m_captain);
}

void Voyage::OnSignInFailed(const AOTEventManager::Payload&) {
  StopListeningForSignIn();
  m_leg->Fail("The platform refused the sign-in");
}

void Voyage::ReachHarbour() {
  const Origin::BootConfig& config = Origin::BootConfig::Current();
  const Address gate = GateAddress(config.serverUrl);
  // The codec learns the module's messages, registered by its entry.
  WireletHelper::WireletUtil::Instance().Init();
  // Dispose drops the listeners too.
  m_harbour.Dispose();
  // Added anew for each attempt and before connecting, so that a loss during the handshake also
  // ends the leg.
  m_harbour.Evt_Disconnect.Add({this, &Voyage::OnHarbourLost});
  m_harbour.StartConnectGate(gate.host, gate.port, Host::Package::Settings().version, config.channel, "1",
                             {this, &Voyage::OnThroughGate}, {this, &Voyage::OnGateRefused});
}

void Voyage::OnThroughGate() { m_leg->Arrive("Through the gate of " + Origin::BootConfig::Current().serverUrl); }

void Voyage::OnGateRefused(WireletHelper::ErrorCode_Connect code, const WireletHelper::HandShakeRespMeta&,
                           const std::string& desc) {
  m_leg->Fail(Format("The gate of {0} refused with {1}{2}", Origin::BootConfig::Current().serverUrl, code,
                     desc.empty() ? "" : ": " + desc));
}

void Voyage::OnHarbourLost(const std::string& reason) {
  // The listener stays after the gate is passed, so a loss during the update or the reading of the
  // tides fails that step as well. Once the voyage is over, the last leg has ended and the loss is
  // ignored.
  if (m_leg) m_leg->Fail("The harbour closed the connection: " + reason);
}

void Voyage::AskForBerth() {
  harbour::BerthRequest request;
  request.set_captain(m_captain);
  m_harbour.SendMessage(request, {this, &Voyage::OnBerth});
}

void Voyage::OnBerth(const WireletHelper::Message& reply) {
  // The cast gives null for a reply of another type, and the failure then names the type that
  // came.
  const auto* berth = dynamic_cast<const harbour::BerthGranted*>(&reply);
  if (!berth) return m_leg->Fail("The harbour answered with " + reply.GetTypeName());
  m_greeting = berth->greeting();
  m_leg->Arrive(Format("Given a berth at {0}: \"{1}\"", berth->pier(), m_greeting));
}

void Voyage::UpdateResources() {
  // A fresh service for each voyage, so that every voyage asks the version service again.
  AppUpdaterManager::AppUpdaterDisposeAppUpdaterService();
  AppUpdaterManager::Init();
  AppUpdaterManager::AppUpdaterSetDownloadMode(false);
  AppUpdaterManager::AppUpdaterSetAppUpdaterRequester(
      std::make_shared<WireletHelper::AppUpdaterRequester::AppUpdaterHttpRequester>());
  AppUpdaterManager::AppUpdaterSetPerformCompletedCallback({this, &Voyage::OnResourcesUpdated});
  AppUpdaterManager::AppUpdaterSetErrorCallback({this, &Voyage::OnResourcesFailed});
  AppUpdaterManager::AppUpdaterSetServerMaintenanceCallback(
      [leg = m_leg](const auto&) { leg->Fail("The resource service is closed for maintenance"); });
  AppUpdaterManager::AppUpdaterSetForceUpdateCallback(
      [leg = m_leg](const auto&) { leg->Fail("The resource service asks for a newer application"); });
}

void Voyage::OnResourcesUpdated(const Tessaroc::AppUpdaterLib::Runtime::AppUpdateCompleteInfo& info) {
  // There may be no installed manifest; the line then speaks of the built-in revision instead of a
  // version.
  const auto installed = AppUpdaterManager::AppUpdaterGetAppInfoManifest();
  const std::string version = installed ? installed->version : "the built-in revision";
  m_leg->Arrive(Format("{0} {1}", info.VersionUpdated ? "Updated the resources to" : "The resources are at", version));
}

void Voyage::OnResourcesFailed(Tessaroc::AppUpdaterLib::Runtime::AppUpdaterErrorType code, const std::string& desc) {
  m_leg->Fail(Format("The resource update ended with {0}: {1}", code, desc));
}

void Voyage::ReadTides() {
  // Started afresh, so that it reads the catalogue that the update has just written.
  if (Bundles::IsInitialize()) Bundles::Dispose();
  Bundles::Initialize({this, &Voyage::OnBundlesReady}, {this, &Voyage::OnBundlesFailed});
}

// Second link of the chain that ReadTides starts: the load can begin only once the bundles are
// ready, and OnTides ends the leg.
void Voyage::OnBundlesReady() { Bundles::Load(kTideTable, true, {this, &Voyage::OnTides}); }

void Voyage::OnBundlesFailed(Tessaroc::AssetBundleManager::Runtime::ResourceLoadInitError error) {
  m_leg->Fail(Format("The bundles cannot be read: {0}", error));
}

void Voyage::OnTides(const Host::Ref<Host::Asset>& asset) {
  const auto table = asset.As<Host::FileAsset>();
  // Null when the asset is not a file asset, which fails the leg and leaves the tides of an
  // earlier voyage in place.
  if (!table) return m_leg->Fail(Format("\"{0}\" is no text", kTideTable));
  m_tides = Tessaroc::Trim(table->Text());
  m_leg->Arrive("Read the tide table: " + m_tides);
}

}  // namespace Game
