#pragma once

#include <memory>
#include <unordered_map>

#include "wirelet/codec/received_packet.h"
#include "wirelet/codec/wirelet_util.h"

namespace WireletHelper {

/// A client's records of the packets that await their reply, lent by the codec's pool.
class SentPackets {
 public:
  RequestBatchRecord& Add(int32_t sequenceId);
  RequestBatchRecord* Find(int32_t sequenceId) const;

  /// Forgets a packet, and with it the handlers in `tables` that its messages still have.
  template <class... Tables>
  void Finish(int32_t sequenceId, Tables&... tables) {
    auto node = m_records.extract(sequenceId);
    if (!node) return;
    for (const auto& request : node.mapped()->Requests) (tables.Take(request.first), ...);
    WireletUtil::Instance().RecycleRequestBatch(std::move(node.mapped()));
  }

  void Clear();

  /// Warns of an error reply, naming the request that it answers.
  void LogCommonError(const ReceivedMessage& reply, const netutils::ErrorResponse& error,
                      Tessaroc::ILogger* logger) const;

 private:
  std::unordered_map<int32_t, std::shared_ptr<RequestBatchRecord>> m_records;
};

}  // namespace WireletHelper
