#pragma once

#include <optional>
#include <vector>

#include "core/logging/logger.h"
#include "host/system/clock.h"
#include "wirelet/codec/protocol_types.h"

namespace WireletHelper {

/// One encoded message: what every client queues and every packet carries.
class RawProto {
 public:
  std::string MsgUri;
  std::string MsgName;  ///< The full name, whatever the URI.
  std::string Passthrough;
  Bytes RawData;     ///< Inside its layers.
  TextMap Metadata;  ///< The message's own packet metadata.
  bool IsEncrypt = false;
  WireletHelper::CompressType CompressType = CompressType::NoCompress;

  /// The message as it was encoded, for the traffic log. Built anew by each call; empty for a received message.
  std::string ProtoLog() const;

 private:
  friend class WireletUtil;

  const google::protobuf::Descriptor* m_type = nullptr;
  google::protobuf::MessageFactory* m_factory = nullptr;
  std::optional<Bytes> m_withoutLayers;  // Absent when that is RawData.
};

/// A sent packet that is kept for resending.
struct ProtoRequest {
  static void Init(ProtoRequest& item);

  int32_t SequenceID = 0;
  std::optional<Host::Clock::Date> Deadline;  ///< In local time.
  int32_t RetryCount = 0;
  std::vector<RawProto> Protos;
};

/// What a client remembers of a sent packet until its reply has been handled.
struct RequestBatchRecord {
  static void Init(RequestBatchRecord& item);

  /// Writes the waiting lines at Debug, and drops them also when there is no logger.
  void TraceLog(Tessaroc::ILogger* logger, std::string_view headerLog = {});

  int32_t SequenceID = 0;
  TextMap Requests;  ///< From passthrough to message name.
  std::vector<std::string> SendLog;
};

}  // namespace WireletHelper
