#pragma once

#include <optional>
#include <unordered_map>
#include <vector>

#include "core/modules/lazy_singleton.h"
#include "core/pools/resource_pool.h"
#include "wirelet/codec/http_proto_request.h"
#include "wirelet/codec/message_parser.h"
#include "wirelet/codec/raw_packet_writer.h"
#include "wirelet/codec/raw_proto.h"

namespace WireletHelper {

/// The codec that all protocol clients share: parsers, ids, body layers and the common HTTP headers. Main thread only,
/// except that decoding may run elsewhere while the parsers and the key do not change.
class WireletUtil : public Tessaroc::Framework::Base::Singleton<WireletUtil> {
 public:
  static constexpr std::string_view MetadataKey_Encrypt = "__encrypt";
  static constexpr std::string_view MetadataValue_Encrypt = "1";
  static constexpr std::string_view MetadataKey_Compress = "__compress";
  static constexpr std::string_view MetadataValue_Compress = "1";
  static constexpr std::string_view kTokenHeader = "x-vuk-user-token";

  /// Must come before the first message is decoded. Each call rebuilds the parsers and the headers.
  void Init();

  /// Keeps the parsers of MessageSchemas and no others.
  void InitProtoParser();
  /// Leaves a code module's messages out, from the next InitProtoParser on.
  void AddFilterAssemblyName(std::string name) { m_skippedModules.push_back(std::move(name)); }
  /// An existing entry is kept.
  void AddParser(std::string uri, MessageParser parser) { m_parsers.emplace(std::move(uri), parser); }
  std::optional<MessageParser> GetParser(const std::string& uri) const;

  /// The time and a count, as in "20440.07:11:29.1234567_5".
  std::string NextPassthrough();
  int32_t NextRequestId() { return NextId(m_requestCount); }
  int32_t GetSequenceId() { return NextId(m_sequenceCount); }

  // The pools are for any thread.
  std::shared_ptr<RequestBatchRecord> GetRequestBatchRecord() { return m_batchRecords.Obtain(); }
  void RecycleRequestBatch(std::shared_ptr<RequestBatchRecord> record) { m_batchRecords.Recycle(std::move(record)); }
  std::shared_ptr<ProtoRequest> GetProtoRequest() { return m_requests.Obtain(); }
  void RecycleProtoRequest(std::shared_ptr<ProtoRequest> record) { m_requests.Recycle(std::move(record)); }

  /// Encodes with the layers now in force. A `uri` replaces the message's name on the wire.
  RawProto GetRawProto(const Message& msg, TextMap metadata = {}, std::string_view uri = {});
  /// Appends the markers of the layers now in force.
  void SetRawPacketProtoMetadata(netutils::RawPacket& rp) const;
  void SetRawPacketProtoMetadata(RawPacketWriter& packet) const;
  /// A whole packet around one message; nothing when that form cannot hold it.
  std::optional<Bytes> GetSendBytesFromProto(const Message& msg, TextMap metadata = {},
                                             ProtoPacketType packetType = ProtoPacketType::RawPacket);
  /// The packet as it was first sent, but with the markers now in force.
  netutils::RawPacket RecoveryRawPacket(const ProtoRequest& protoRequest) const;

  void InitHttpCommonHeader();
  /// An empty value removes the header.
  void SetCustomHeaderContent(std::string_view key, std::string value);
  /// Writes the request's own values into the one shared table, and returns that.
  const TextMap& GetHttpRequestHeader(const HttpProtoRequest& request, const std::string& httpToken);

  /// Broadcasts VMSMetaVersionUpdate when the metadata announces a patch above the installed one, which it asks the
  /// updater for.
  void CheckMetadataVersion(const TextMap& metadata, Tessaroc::ILogger* logger = nullptr) const;
  /// Broadcasts the remote-configuration id that comes with a forced update or a maintenance.
  void CheckErrorResponseWendrilId(const netutils::ErrorResponse& msg, Tessaroc::ILogger* logger = nullptr) const;

  /// The key has 32 bytes. Without one, the earlier key stays in force.
  void TurnOnAes(std::optional<Bytes> key, MessageUriFilter encryptFilter = {});
  void TurnOffAes();
  bool HasAesKey() const { return m_aesKey.has_value(); }
  void TurnOnCompress(CompressType compressType, MessageUriFilter compressFilter = {});
  void TurnOffCompress() { TurnOnCompress(CompressType::NoCompress); }
  CompressType Compress() const { return m_compress; }

  // A layer that is on puts a flag byte before every body that is not empty.
  Bytes GetCompressBytes(ByteView rawData, CompressType compressType) const;
  Bytes GetEncryptBytes(ByteView planText, bool isEncrypt) const;

  static bool CheckMetadataEncrypt(const TextMap& metadata);
  static bool CheckMetadataCompress(const TextMap& metadata);

  // An unknown flag is logged and the body passed on. Bad gzip gives nothing; bad ciphertext or Snappy data throws.
  Bytes GetDecryptBytes(ByteView rawData) const;
  static std::optional<Bytes> GetDecompressBytes(ByteView rawData);
  std::optional<Bytes> GetProtoData(ByteView rawData, bool isEncrypt, bool isCompress) const;

 private:
  friend Tessaroc::Access;
  template <class T>
  using Pool = Tessaroc::Core::ResourcePools::ResourcePool<T>;

  WireletUtil();

  void ForEachLayerMarker(const auto& add) const {
    if (m_aesKey) add(MetadataKey_Encrypt, MetadataValue_Encrypt);
    if (m_compress != CompressType::NoCompress) add(MetadataKey_Compress, MetadataValue_Compress);
  }

  std::unordered_map<std::string, MessageParser> m_parsers;
  std::vector<std::string> m_skippedModules;
  int32_t m_requestCount = 0;
  int32_t m_sequenceCount = 0;
  Pool<RequestBatchRecord> m_batchRecords;
  Pool<ProtoRequest> m_requests;
  TextMap m_httpHeader;

  std::optional<Bytes> m_aesKey;
  MessageUriFilter m_encryptFilter;
  CompressType m_compress = CompressType::NoCompress;
  MessageUriFilter m_compressFilter;
};

}  // namespace WireletHelper
