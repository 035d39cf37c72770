#pragma once

#include <optional>

#include "wirelet/codec/protocol_types.h"

namespace msg {
class Handshake;
class HandshakeResp;
}  // namespace msg

namespace WireletHelper {

enum class ErrorCode_Connect {
  Success = 0,
  Error_Pong = 1,
  Error_Unauthorized = 401,
  Error_Forbidden = 403,
  Error_NotFound = 404,
  Error_InternalServerError = 500,
  Error_ServiceUnavailable = 503,
  GateErr_NoService = 601,
  GateErr_NoneAvailable = 602,
  GateErr_NoHashKey = 603,
  GateErr_NoLBBuilder = 604,
  GateErr_InBlackList = 605,
  GateErr_InMaintenance = 606,
  GateErr_ForceUpdate = 607,
  GateErr_EntryUpdate = 608,
  ConnectError = 1024,
};
BOOST_DESCRIBE_ENUM(ErrorCode_Connect, Success, Error_Pong, Error_Unauthorized, Error_Forbidden, Error_NotFound,
                    Error_InternalServerError, Error_ServiceUnavailable, GateErr_NoService, GateErr_NoneAvailable,
                    GateErr_NoHashKey, GateErr_NoLBBuilder, GateErr_InBlackList, GateErr_InMaintenance,
                    GateErr_ForceUpdate, GateErr_EntryUpdate, ConnectError)

/// The details that come with a maintenance, a forced update or a changed entry list.
struct HandShakeRespMeta {
  std::optional<std::string> version;
  std::optional<std::string> url_package;
  std::optional<std::string> url_store;
  std::optional<std::string> url_desc;
  std::optional<std::string> title_desc;
  std::optional<std::string> url_maintenance;

  bool operator==(const HandShakeRespMeta&) const = default;
};

using DelegateHandShakeResp =
    Delegate<void(ErrorCode_Connect code, const HandShakeRespMeta& meta, const std::string& desc)>;

/// A handshake reply other than success, as the game is told of it.
struct GateRefusal {
  GateRefusal(const msg::HandshakeResp& reply, const TextMap& metadata);

  ErrorCode_Connect code;
  HandShakeRespMeta meta;
  std::string warning;
};

}  // namespace WireletHelper
