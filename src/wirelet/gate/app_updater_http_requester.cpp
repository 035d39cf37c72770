/*
 * Runs one version query as a state machine that Update steps. ReqGetVersion only stores the
 * query; the next Update sends it through m_agent, and the reply comes back to OnResponse, which
 * hands it to OnRefusal or OnPacket and from there to an OnReply. Those steps never call the
 * caller back: they end in Conclude, which fixes the answer, or leave the state at WaitForReq, so
 * that a later Update tries the next address or a redirect. m_attempt ties a reply to the request
 * that is still wanted.
 */
#include "wirelet/gate/app_updater_http_requester.h"

#include "core/messenger/messenger.h"
#include "msg/entry_point.pb.h"
#include "msg/vms.pb.h"
#include "netutils/common.pb.h"
#include "resources/fetch_limit.h"
#include "wirelet/codec/metadata.h"
#include "wirelet/codec/received_packet.h"
#include "wirelet/codec/wirelet_util.h"

namespace WireletHelper::AppUpdaterRequester {
namespace {

using Host::Clock::RealTimeSinceStart;
using Tessaroc::AppUpdaterLib::Runtime::FetchLimit;
using Tessaroc::Core::MessengerSystem::Messenger;

constexpr Tessaroc::LazyLogger<"AppUpdaterHttpRequester"> kLog;
// Counted from the moment a reply or redirect was handled, not from the sending of the request
// before.
constexpr int kSecondsBetweenRequests = 3;

template <class T>
T ParseAs(const ReceivedMessage& received) {
  T message;
  received.ParseInto(message);
  return message;
}

}  // namespace

// May replace a query in progress: the old VersionQuery and callback are overwritten here, and
// nothing is sent before the next Update.
void AppUpdaterHttpRequester::ReqGetVersion(const WendrilConfig::Server& serverData, const std::string& appVersion,
                                            const std::string& wendrilId, const std::string& channel,
                                            FileServerType fromTo, Callback callback) {
  m_query.emplace(serverData, appVersion, wendrilId, channel, fromTo, kLog.Get());
  m_callback = std::move(callback);
  m_failureCause.clear();
  m_state = InnerState::StartRequest;
  // Disowns a reply still under way. Without this it would pass the check in Send's callback and
  // be read as the answer to the new query.
  ++m_attempt;
}

void AppUpdaterHttpRequester::Update() {
  switch (m_state) {
    case InnerState::StartRequest:
      return Send(InnerState::Requesting);
    case InnerState::RequestAgain:
      return Send(InnerState::RequestingAgain);
    case InnerState::WaitForReq:
      // Tested ahead of the wait, so a failure at the last address is reported without three more
      // seconds of delay.
      if (!m_query->HasNextUrl()) return Conclude(std::nullopt);
      if (RealTimeSinceStart() - m_waitStart <= kSecondsBetweenRequests) return;
      m_state = InnerState::RequestAgain;
      return kLog->Info("Start to request again!");
    case InnerState::RequestCompleted:
    case InnerState::RequestFailure:
      return CallBack();
    // Idle has no work, and the two requesting states are left by the agent's callback, not by
    // Update.
    default:
      return;
  }
}

// Takes the next address without asking whether there is one. That holds for StartRequest because
// a new query has at least the server's own Url, and for RequestAgain because WaitForReq has just
// checked HasNextUrl.
void AppUpdaterHttpRequester::Send(InnerState waiting) {
  const bool legacy = VersionQuery::IsLegacy();
  // The service name is appended as it is, so an address has to bring its own final slash: "h/"
  // becomes "h/vms".
  const std::string url = m_query->NextUrl() + (legacy ? "wendril" : "vms");
  const std::unique_ptr<Message> request = m_query->Request();
  TextMap headers{{"Content-Type", "application/x-protobuf"}, {"charset", "utf-8"}};
  if (legacy) {
    kLog->InfoFormat("Current req url : {0} !", url);
  } else {
    headers.Set(GateKey::kClientVersion, m_query->appVersion);
    headers.Set(GateKey::kChannel, m_query->channel);
    kLog->InfoFormat("Current req url : {0}, request:{1}", url, MessageText(*request));
  }

  // Set ahead of the encoding, so that the updater still hears of it when that throws.
  Conclude(std::nullopt);
  std::optional<Bytes> body =
      WireletUtil::Instance().GetSendBytesFromProto(*request, m_query->RequestMetadata(), PacketType);
  // A request that could not be encoded ends the whole query: the state is already RequestFailure,
  // and the other addresses are not tried.
  if (!body) return;
  m_state = waiting;
  // The callback carries its own number. On a first query ReqGetVersion makes m_attempt 1 and this
  // makes it 2; if ReqGetVersion is called again meanwhile, the count is 3 and the reply numbered
  // 2 is dropped.
  const auto done = [this, attempt = ++m_attempt](const Http::HttpRequestInfo& info, const Http::HttpData& data) {
    if (attempt == m_attempt) OnResponse(info, data, attempt);
  };
  // NoteFailure builds its text from these two values, so they have to be in place before the
  // request is posted.
  m_sentUrl = url;
  m_sentAt = RealTimeSinceStart();
  m_agent.Post(url, std::move(*body), headers, Http::HttpRequestCallback(this, done));
}

Http::HttpAgent AppUpdaterHttpRequester::AgentOfOwn() {
  // The manager's agent has a time-out of its own, which other callers set.
  Http::HttpAgent agent;
  // The same limit that NoteFailure compares the elapsed time with; changing only one of them
  // would make it misname time-outs.
  agent.SetTimeOutSecond(static_cast<int>(FetchLimit::kTrial.count()));
  return agent;
}

void AppUpdaterHttpRequester::OnResponse(const Http::HttpRequestInfo& info, const Http::HttpData& body, int attempt) {
  const bool legacy = VersionQuery::IsLegacy();
  if (!info.IsSuccess) {
    // A listener may destroy the requester or start it again; a failed status may still carry a gate refusal.
    const Tessaroc::LifeToken life = Life();
    // Sent for a failed request even if its body turns out to hold a readable refusal, and before
    // this object's state changes.
    Messenger::Broadcast<Http::HttpRequestInfo>(
        legacy ? ResVersionEventDef::EntryPointHttpRequestFailed : ResVersionEventDef::GetResourceHttpRequestFailed,
        info);
    // If the listener destroyed the requester, its members are gone. If it started a new query,
    // going on would overwrite StartRequest with WaitForReq and lose that query's first step.
    if (!life || attempt != m_attempt) return;
  }
  // The outcome unless something below decides otherwise. A refusal of unknown kind, an empty body
  // or a packet that cannot be decoded leaves this state as it is, and so leads on to the next
  // address.
  WaitForNextUrl();
  if (!body || body->empty()) return NoteFailure(info);
  try {
    // The legacy service has no JSON refusals, so there the body goes straight to the packet
    // parser.
    const std::optional<std::string_view> refusal = legacy ? std::nullopt : GateHttpErrorBody::JsonOf(*body);
    refusal ? OnRefusal(*refusal) : OnPacket(*body);
  } catch (const Tessaroc::FormatError& error) {
    kLog->ErrorFormat("cannot decode the response of {0} : {1}", info.Url, error.what());
  }
}

void AppUpdaterHttpRequester::OnRefusal(std::string_view json) {
  kLog->InfoFormat("connect gate server return error. error msg body:{0}", json);
  const GateHttpErrorBody refusal = GateHttpErrorBody::Parse(json);
  // Only a refusal that ReadRefusal understands ends the query; with another error type the next
  // address gets its turn.
  if (VersionQuery::Answer answer = VersionQuery::ReadRefusal(refusal)) return Conclude(std::move(answer));
  kLog->InfoFormat("gate error type:{0}", refusal.Err);
}

void AppUpdaterHttpRequester::OnPacket(ByteView body) {
  const ReceivedPacket packet = ReceivedPacket::Parse(body, PacketType);
  // Only logged: the message itself is still read.
  if (packet.unpairedCount > 0) {
    kLog->ErrorFormat("response message's metadata key-value is not in pair. the count is {0}", packet.unpairedCount);
  }
  // Caught in OnResponse, so an empty packet counts as undecodable and the next address is tried.
  // It also guards front() below, which needs an entry.
  if (packet.entries.empty()) throw Tessaroc::FormatError("the packet holds no message");
  const ReceivedMessage received(packet, packet.entries.front());
  const bool legacy = VersionQuery::IsLegacy();
  // Looked at before the message name, because an error response can come in either mode.
  if (received.IsErrorResponse()) return OnReply(ParseAs<netutils::ErrorResponse>(received));
  if (legacy && received.uri == "msg.EntryPointResponse") return OnReply(ParseAs<msg::EntryPointResponse>(received));
  if (!legacy && received.uri == "msg.GetResourceVersionResponse") {
    return OnReply(ParseAs<msg::GetResourceVersionResponse>(received));
  }
  kLog->ErrorFormat("{0} response unexpect message {1}", legacy ? "EntryPointRequest" : "GetResourceVersionRequest",
                    received.uri);
  // A well-formed message of the wrong type ends the query, whereas one that cannot be decoded
  // moves on to the next address.
  Conclude(std::nullopt);
}

void AppUpdaterHttpRequester::OnReply(const netutils::ErrorResponse& reply) {
  const bool legacy = VersionQuery::IsLegacy();
  kLog->InfoFormat(legacy ? "ErrorResponse code : {0}" : "ErrorResponse code : {0}, desc:{1}", reply.code(),
                   reply.message());
  // Final in both modes. Under the legacy system the code may still mean a forced update or
  // maintenance, which is an answer; otherwise the query fails.
  Conclude(legacy ? m_query->ReadLegacyError(reply) : std::nullopt);
}

void AppUpdaterHttpRequester::OnReply(const msg::GetResourceVersionResponse& reply) {
  kLog->InfoFormat("Recv GetResourceVersionResponse:{0}", MessageText(reply));
  // A gate's reply is read for its version details alone; redirect and the two flags count only
  // without a gate.
  if (!VersionQuery::IsFromGate()) {
    const std::string& redirect = reply.redirecturl();
    // A redirect to the address just asked is ignored, and the reply is then read as an ordinary
    // one, so a server that names itself causes no loop.
    if (!redirect.empty() && redirect != m_query->Url()) return Redirect(redirect, redirect);
    if (reply.forceupdate() || reply.maintenance()) {
      // A forced update wins over maintenance: with both flags set the answer has forceUpdate true
      // and maintenance false. It returns ahead of Read, so such a reply needs no version details.
      return Conclude(GetVersionResponseInfo{.url = m_query->Url(),
                                             .wendrilId = reply.wendrilid(),
                                             .maintenance = !reply.forceupdate(),
                                             .forceUpdate = reply.forceupdate()});
    }
  }
  Conclude(m_query->Read(reply, "The resourceDeetail"));
  if (!m_answer) return;
  kLog->DebugFormat("DataVersion : {0}, ResVersion:{1}, Patch:{2}", reply.datadetail().version(),
                    reply.resourcedetail().md5(), reply.resourcedetail().version());
}

void AppUpdaterHttpRequester::OnReply(const msg::EntryPointResponse& reply) {
  kLog->InfoFormat("Recv EntryPointResponse:{0}", MessageText(reply));
  // Brings the redirect to the form that Send extends: "h/wendril/" loses its slash, then
  // "/wendril", and becomes "h/", to which Send adds "wendril" again.
  const std::string base = Without("/wendril", Without("/", reply.redirecturl())) + "/";
  // The empty text has to be tested on the original, as base would be "/" by now.
  if (!reply.redirecturl().empty() && base != m_query->Url()) return Redirect(base, reply.redirecturl());
  Conclude(m_query->Read(reply, m_query->Url() + "wendril"));
}

void AppUpdaterHttpRequester::NoteFailure(const Http::HttpRequestInfo& info) {
  const double seconds = RealTimeSinceStart() - m_sentAt;
  // A status, if there is one, decides. Without it the elapsed time tells a time-out from a
  // connection that failed early: 61 seconds gives "no answer within", 2 seconds plain "no
  // answer".
  m_failureCause = info.HttpCode != 0 ? Tessaroc::Format("{0}: status {1}", m_sentUrl, info.HttpCode)
                   : seconds >= static_cast<double>(FetchLimit::kTrial.count())
                       ? Tessaroc::Format("{0}: no answer within {1} seconds", m_sentUrl, FetchLimit::kTrial.count())
                       : Tessaroc::Format("{0}: no answer", m_sentUrl);
}

void AppUpdaterHttpRequester::WaitForNextUrl() {
  m_state = InnerState::WaitForReq;
  m_waitStart = RealTimeSinceStart();
}

void AppUpdaterHttpRequester::Redirect(std::string base, const std::string& asReceived) {
  // Fails once the query has used up its redirects. Otherwise the new address replaces the whole
  // list, so the old fallbacks are not asked any more.
  if (!m_query->Redirect(std::move(base))) return Conclude(std::nullopt);
  WaitForNextUrl();
  kLog->InfoFormat("{0} seconds to redirect request , redirect url : {1} .", kSecondsBetweenRequests, asReceived);
}

// The state follows from whether there is an answer, so the two cannot disagree. The callback is
// left to the next Update, out of the agent's call.
void AppUpdaterHttpRequester::Conclude(VersionQuery::Answer answer) {
  m_answer = std::move(answer);
  m_state = m_answer ? InnerState::RequestCompleted : InnerState::RequestFailure;
}

// The requester is cleared after the callback, which must therefore not ask again from inside itself.
void AppUpdaterHttpRequester::CallBack() {
  m_answer ? kLog->Info("Request to http server complted!") : kLog->Error("Request getVersiion failure!");
  // A cause noted for an earlier address of this query is kept; this one fills in when each reply
  // had a body but none was usable.
  if (!m_answer && m_failureCause.empty()) m_failureCause = Tessaroc::Format("{0}: no usable answer", m_sentUrl);
  const Tessaroc::LifeToken life = Life();
  // A copy, so that the callable outlives its own run even if it destroys the requester.
  const Callback callback = m_callback;
  callback(m_answer);
  if (!life) return;
  // m_failureCause is left alone, so FailureCause can still be asked after the callback.
  m_state = InnerState::Idle;
  m_query.reset();
  m_callback = nullptr;
  m_answer.reset();
}

}  // namespace WireletHelper::AppUpdaterRequester
