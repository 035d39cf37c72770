/*
 * Runs one version query over a WireletClient, as a state machine stepped by Update.
 * ConnectToNextUrl opens a connection, with a handshake if a gate is asked, SendRequest sends the
 * query, and OnResponse reads the reply. A failed address leads to ConnectAgain, a redirect to
 * WaitForConnectRedirect, and a final result goes through Conclude to the caller's callback in a
 * later Update. SetState is the one place that changes the state, because it also cancels what the
 * client still owes to the state before.
 */
#include "wirelet/gate/app_updater_stream_requester.h"

#include "base/text.h"
#include "core/messenger/messenger.h"
#include "msg/entry_point.pb.h"
#include "msg/vms.pb.h"
#include "netutils/common.pb.h"
#include "resources/fetch_limit.h"

namespace WireletHelper::AppUpdaterRequester {
namespace {

using Host::Clock::RealTimeSinceStart;
using Self = AppUpdaterStreamRequester;

constexpr Tessaroc::LazyLogger<"AppUpdaterStreamRequester"> kLog;
// An address has as long as an HTTP version request: from the start of its connection to the reply.
constexpr double kPatienceSeconds = static_cast<double>(Tessaroc::AppUpdaterLib::Runtime::FetchLimit::kTrial.count());

struct Endpoint {
  std::string host;
  int port = 0;
};

/// Skips the prefix without checking it. The host is empty for what cannot be read.
Endpoint TryParseTcpServerUrl(const std::string& url) {
  const std::string text = Without("/", url);
  const size_t start = Self::TCP_Prefix.size(), colon = text.rfind(':');
  if (colon != text.npos && colon >= start) {
    if (const auto port = Tessaroc::ParseNumber<int>(text.substr(colon + 1)))
      return {text.substr(start, colon - start), *port};
  }
  kLog->WarnFormat("parse tcp url:{0} throw exception: it does not end in a port", url);
  return {};
}

}  // namespace

Self::AppUpdaterStreamRequester(std::shared_ptr<WireletClient> client) : m_client(std::move(client)) {
  if (!m_client) throw Tessaroc::ArgumentNullError("client");
  // A client that has been set up already keeps its settings.
  if (!m_client->Inited()) m_client->Init(false);
}

void Self::ReqGetVersion(const WendrilConfig::Server& serverData, const std::string& appVersion,
                         const std::string& wendrilId, const std::string& channel, FileServerType fromTo,
                         Callback callback) {
  m_query.emplace(serverData, appVersion, wendrilId, channel, fromTo, kLog.Get());
  m_callback = std::move(callback);
  m_timedOut = false;
  // Also disowns the callbacks of a query that this one replaces. The client itself is not
  // disconnected, so an open connection can serve the new query.
  SetState(InnerState::StartConnect);
}

void Self::SetState(InnerState state) {
  m_state = state;
  // Counts entries rather than comparing states: a second Connecting differs from the first, so a
  // late callback of the first address cannot pass for one of the second.
  ++m_stateCount;
}

// Takes the count at the time of the call, so SetState has to come first. If Connecting began as
// count 5 and a time-out has raised it to 6, the callback that holds 5 does nothing. Success and
// failure handlers made together share a count, and the first to run changes the state and so
// silences the other.
template <class... Args>
Delegate<void(Args...)> Self::Awaited(void (Self::*method)(Args...)) {
  return {this, [this, method, count = m_stateCount](Args... args) {
            if (count == m_stateCount) (this->*method)(args...);
          }};
}

void Self::Update() {
  // SetState is public, so a state other than Idle does not prove that there is a query.
  if (!m_query) return;
  switch (m_state) {
    case InnerState::Idle:
      return;
    case InnerState::Connecting:
    case InnerState::StartRequest:
      // Both states share the clock that ConnectToNextUrl started: after 40 seconds of connecting,
      // 20 of the minute are left for the reply.
      if (RealTimeSinceStart() - m_urlStart < kPatienceSeconds) return;
      m_client->Disconnect();
      // Remembered for ConnectToNextUrl, which disconnects once more in case the abandoned connect
      // has come through by then.
      m_timedOut = true;
      return SetState(InnerState::ConnectAgain);
    case InnerState::WaitForConnectRedirect:
      if (!m_query->HasNextUrl()) return Conclude(std::nullopt);
      // Needed for the redirect to take effect: ConnectToNextUrl uses a connected client as it is,
      // without looking at its host, and would ask the old server again.
      m_client->Disconnect();
      return SetState(InnerState::StartConnect);
    case InnerState::ConnectAgain:
    case InnerState::StartConnect:
      return m_query->HasNextUrl() ? ConnectToNextUrl() : Conclude(std::nullopt);
    case InnerState::RequestCompleted:
    case InnerState::RequestFailure:
      return CallBack();
  }
}

// Cleared after the callback, as the HTTP requester is.
void Self::CallBack() {
  const Tessaroc::LifeToken life = Life();
  // The copy keeps the callable alive while it runs, even if it destroys this object.
  const Callback callback = m_callback;
  callback(m_answer);
  // Past this point members are written, which must not happen once the callback has destroyed the
  // requester.
  if (!life) return;
  SetState(InnerState::Idle);
  m_query.reset();
  m_callback = nullptr;
  m_answer.reset();
}

void Self::ConnectToNextUrl() {
  const auto [host, port] = TryParseTcpServerUrl(m_query->NextUrl());
  if (host.empty()) {
    kLog->WarnFormat("curUrl : {0} can't parse. try next fallback.", m_query->Url());
    // An unreadable address costs one Update and no waiting, and the next one is tried.
    return SetState(InnerState::ConnectAgain);
  }
  m_urlStart = RealTimeSinceStart();
  // Disconnecting does not stop a connect, so the attempt that we gave up may have succeeded since.
  if (std::exchange(m_timedOut, false)) m_client->Disconnect();
  const bool gated = VersionQuery::IsFromGate();
  // Reuses an open connection whatever address was just parsed. With a gate it must also have
  // finished its handshake, since the request is sent at once.
  if (m_client->Connected() && (!gated || m_client->HandShakeComplete())) return SendRequest();

  // Has to precede the Awaited calls below; made earlier, their callbacks would carry the old
  // count and be ignored.
  SetState(InnerState::Connecting);
  if (!gated) return m_client->StartConnect(host, port, Awaited(&Self::SendRequest), Awaited(&Self::OnConnectFailed));
  // Connected, but without a completed handshake, which only a new StartConnectGate can supply.
  if (m_client->Connected()) m_client->Disconnect();
  m_client->StartConnectGate(host, port, m_query->appVersion, m_query->channel, m_query->wendrilId,
                             Awaited(&Self::SendRequest), Awaited(&Self::OnHandShakeFailed), m_handshakeMetadata,
                             StickinessCookie);
}

// Three codes end the query, as another address would not be asked about them; with the rest the
// next address is tried.
void Self::OnHandShakeFailed(ErrorCode_Connect code, const HandShakeRespMeta& meta, const std::string& desc) {
  const auto text = [](const std::optional<std::string>& field) { return field.value_or(""); };
  if (code == ErrorCode_Connect::GateErr_EntryUpdate) {
    Conclude(GetVersionResponseInfo{.wendrilId = text(meta.version)});
  } else if (code == ErrorCode_Connect::GateErr_ForceUpdate || code == ErrorCode_Connect::GateErr_InMaintenance) {
    // The values are given by position, so their order has to stay that of GateHttpErrorBody's
    // fields. A refusal that ReadRefusal does not know makes the query fail.
    Conclude(VersionQuery::ReadRefusal({desc, text(meta.version), text(meta.url_maintenance), text(meta.url_package),
                                        text(meta.url_store), text(meta.url_desc), text(meta.title_desc)}));
  } else {
    SetState(InnerState::ConnectAgain);
  }
  // Comes last, after the state is settled and with no member used afterwards, so a listener may
  // start a new query without having it overwritten.
  Tessaroc::Core::MessengerSystem::Messenger::Broadcast<ErrorCode_Connect, std::string>(
      ResVersionEventDef::HandShakeFailedOnGetResourceVersion, code, desc);
}

void Self::SendRequest() {
  // Entered before Awaited, so that the reply's callback belongs to this state. The deadline keeps
  // running from the start of the connection.
  SetState(InnerState::StartRequest);
  m_client->SendMessage(*m_query->Request(), Awaited(&Self::OnResponse), m_query->RequestMetadata());
}

void Self::OnResponse(const Message& reply) {
  kLog->InfoFormat("Recv response, msg:{0}", MessageText(reply));
  const bool legacy = VersionQuery::IsLegacy();
  if (const auto* error = dynamic_cast<const netutils::ErrorResponse*>(&reply)) {
    kLog->InfoFormat("ErrorResponse code : {0}", error->code());
    Conclude(legacy ? m_query->ReadLegacyError(*error) : std::nullopt);
  } else if (const auto* entry = dynamic_cast<const msg::EntryPointResponse*>(&reply); entry && legacy) {
    // FollowRedirect has already set the state when it returns true, also where the redirect was
    // refused.
    if (!FollowRedirect(entry->redirecturl())) Conclude(m_query->Read(*entry, m_query->Url()));
  } else if (const auto* version = dynamic_cast<const msg::GetResourceVersionResponse*>(&reply); version && !legacy) {
    OnReply(*version);
  } else {
    // A reply of the other version system, or of an unknown type, fails the query without asking
    // further addresses.
    Conclude(std::nullopt);
  }
}

void Self::OnReply(const msg::GetResourceVersionResponse& reply) {
  if (!VersionQuery::IsFromGate()) {
    if (FollowRedirect(reply.redirecturl())) return;
    // Tested ahead of maintenance, so a reply with both flags is reported as a forced update only.
    if (reply.forceupdate()) return Conclude(GetVersionResponseInfo{.forceUpdate = true});
    if (reply.maintenance()) return Conclude(GetVersionResponseInfo{.maintenance = true});
  }
  Conclude(m_query->Read(reply, "The resourceDetail"));
  if (!m_answer) return;
  kLog->DebugFormat("DataVersion : {0}, ResVersion : {1}, Path:{2}", reply.datadetail().version(),
                    reply.resourcedetail().md5(), reply.resourcedetail().version());
}

bool Self::FollowRedirect(const std::string& redirect) {
  const std::string target = Without("/", redirect);
  if (redirect.empty() || target == Without("/", m_query->Url())) return false;
  kLog->InfoFormat("disconnect from current server and connect to redirect host. curUrl={0}, redirectUrl={1}",
                   m_query->Url(), target);
  m_query->Redirect(target) ? SetState(InnerState::WaitForConnectRedirect) : Conclude(std::nullopt);
  // True means that the reply has been dealt with, not that the redirect will be followed: beyond
  // the limit the query has just failed.
  return true;
}

void Self::Conclude(VersionQuery::Answer answer) {
  m_answer = std::move(answer);
  SetState(m_answer ? InnerState::RequestCompleted : InnerState::RequestFailure);
}

}  // namespace WireletHelper::AppUpdaterRequester
