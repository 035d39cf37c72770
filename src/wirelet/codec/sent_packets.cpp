#include "wirelet/codec/sent_packets.h"

#include "netutils/common.pb.h"
#include "wirelet/codec/metadata.h"

namespace WireletHelper {

RequestBatchRecord& SentPackets::Add(int32_t sequenceId) {
  RequestBatchRecord& record = *(m_records[sequenceId] = WireletUtil::Instance().GetRequestBatchRecord());
  record.SequenceID = sequenceId;
  return record;
}

RequestBatchRecord* SentPackets::Find(int32_t sequenceId) const {
  const auto found = m_records.find(sequenceId);
  return found == m_records.end() ? nullptr : found->second.get();
}

void SentPackets::Clear() {
  for (auto& [sequenceId, record] : m_records) WireletUtil::Instance().RecycleRequestBatch(std::move(record));
  m_records.clear();
}

void SentPackets::LogCommonError(const ReceivedMessage& reply, const netutils::ErrorResponse& error,
                                 Tessaroc::ILogger* logger) const {
  const RequestBatchRecord* record = Find(reply.sequenceId);
  Tessaroc::OrSilent(logger).WarnFormat(
      "receive common error. sequenceId={0}, passthrough={1}, errorCode={2}, errorMsg={3}, errorReq={4}",
      reply.sequenceId, reply.passthrough, error.code(), error.message(),
      record ? ValueOrEmpty(record->Requests, reply.passthrough) : "");
}

}  // namespace WireletHelper
