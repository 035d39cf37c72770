#pragma once

#include <boost/describe/enum.hpp>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/bytes.h"
#include "base/delegate.h"
#include "base/ordered_map.h"

namespace google::protobuf {
class Descriptor;
class FileDescriptor;
class Message;
class MessageFactory;
}  // namespace google::protobuf

namespace netutils {
class ErrorResponse;
class RawPacket;
}  // namespace netutils

namespace WireletHelper {

using google::protobuf::Message;
using Tessaroc::Action;
using Tessaroc::Bytes;
using Tessaroc::ByteView;
using Tessaroc::Delegate;
using Tessaroc::TextMap;

enum class ProtoPacketType { RawPacket, TypeLengthValue };
enum class SessionSendMode { NoDelay, WaitFrame };
BOOST_DEFINE_ENUM_CLASS(TransProtocolType, TCP, KCP)

/// The values are the flag bytes of the compression layer.
enum class CompressType { NoCompress, Gzip, Snappy };

/// Answers true for the full name of a message that is to be exempt.
using MessageUriFilter = Delegate<bool(const std::string& msgUri)>;

// Messages and bytes that a callback is given are valid during the call.
using MessageHandler = Delegate<void(const Message&)>;
using DelegateRecvProto = void(int32_t sequenceId, const std::string& passThrough, const std::string& uri,
                               ByteView data);
using DelegateRecvPacketFinish = void(int32_t sequenceId);
using DelegateRecvCommonError = void(int32_t code, const std::string& message);

/// Messenger ids of the version layer, with their arguments.
namespace ResVersionEventDef {
inline constexpr int VMSMetaVersionUpdate = 1;                 ///< VmsMetaVersionInfo
inline constexpr int GateEntryUpdated = 2;                     ///< std::string: the entry version
inline constexpr int VMSWendrilMaintenance = 3;                ///< std::string: the remote configuration's id
inline constexpr int VMSWendrilForceUpdate = 4;                ///< std::string: the remote configuration's id
inline constexpr int EntryPointHttpRequestFailed = 5;          ///< Http::HttpRequestInfo
inline constexpr int GetResourceHttpRequestFailed = 6;         ///< Http::HttpRequestInfo
inline constexpr int HandShakeFailedOnGetResourceVersion = 7;  ///< ErrorCode_Connect, std::string
}  // namespace ResVersionEventDef

/// Advances an id counter. Only its very first value is 1: after the largest, it goes on at 2.
inline int32_t NextId(int32_t& counter) { return counter = counter == INT32_MAX ? 2 : counter + 1; }

}  // namespace WireletHelper
