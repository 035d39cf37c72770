#include "wirelet/stream/gate_handshake.h"

#include "base/format.h"
#include "base/text.h"
#include "msg/gate.pb.h"

namespace WireletHelper {
namespace {

using enum ErrorCode_Connect;

constexpr std::pair<std::string_view, ErrorCode_Connect> kRefusals[] = {
    {"NotFoundService", GateErr_NoService}, {"NoneAvailable", GateErr_NoneAvailable},
    {"NoHashKey", GateErr_NoHashKey},       {"NoLoadbalancerBuilder", GateErr_NoLBBuilder},
    {"Forbidden", GateErr_InBlackList},     {"Maintenance", GateErr_InMaintenance},
    {"ForceUpdate", GateErr_ForceUpdate},   {"EntranceUpdated", GateErr_EntryUpdate},
};

ErrorCode_Connect CodeOf(const msg::HandshakeResp& reply) {
  if (reply.code() != msg::GServiceUnavailable) {
    return msg::GErrorCode_IsValid(reply.code()) ? ErrorCode_Connect{reply.code()} : Error_InternalServerError;
  }
  for (const auto& [description, code] : kRefusals) {
    if (description == reply.desc()) return code;
  }
  return Error_ServiceUnavailable;
}

/// Log lines spell GServiceUnavailable as "GserviceUnavailable".
std::string LoggedName(msg::GErrorCode code) {
  std::string name = msg::GErrorCode_Name(code);
  return name.empty() ? std::to_string(code) : name.replace(1, 1, Tessaroc::ToLower(name.substr(1, 1)));
}

}  // namespace

GateRefusal::GateRefusal(const msg::HandshakeResp& reply, const TextMap& metadata) : code(CodeOf(reply)) {
  const auto find = [&](std::string_view key) {
    const std::string* value = metadata.Find(key);
    return value ? std::optional(*value) : std::nullopt;
  };
  if (code == GateErr_InMaintenance) meta.url_maintenance = find("maintenance_url_pattern");
  if (code == GateErr_EntryUpdate) meta.version = find("version");
  if (code == GateErr_ForceUpdate) {
    meta = {find("version"), find("url_package"), find("url_store"), find("url_desc"), find("title_desc")};
  }
  warning = Tessaroc::Format(reply.code() == msg::GServiceUnavailable ? "Handshake with gate failed. Code:{0}, Desc:{1}"
                                                                      : "Connect gate failed. Code:{0}, Desc:{1}",
                             LoggedName(reply.code()), reply.desc());
}

}  // namespace WireletHelper
