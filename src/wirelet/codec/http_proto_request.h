#pragma once

#include <vector>

#include "wirelet/codec/protocol_types.h"

namespace WireletHelper {

enum class ProtoHttpRequestState {
  None,
  Reqeusting,  ///< Sent and waiting.
  Reqeusted,   ///< The send failed.
  Responsed,
};

/// One POST, which carries one packet.
struct HttpProtoRequest {
  std::string Url;
  int32_t SequenceId = 0;
  Bytes SendData;
  TextMap Header;  ///< The request's own.
  std::vector<std::string> PassthroughList;

  ProtoHttpRequestState State = ProtoHttpRequestState::None;
  double StartTime = 0;  ///< Real seconds since the start.
  double EndTime = 0;    ///< 0 until it has been answered.
  int RequestCount = 0;
  int ResultCode = 0;
  bool RequestOutExpectTimeInvoked = false;
};

}  // namespace WireletHelper
