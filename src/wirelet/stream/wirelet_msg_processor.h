#pragma once

#include "base/trackable.h"
#include "wirelet/session/message_processor.h"

namespace WireletHelper {

class WireletClient;

/// Cuts a stream client's connection into frames, and takes each received packet apart for the client: its metadata
/// is stored under its sequence id while its messages are handed over, and its end is reported. The client sets
/// itself here right after making it; without a client, or once it is gone, frames are dropped.
class WireletMsgProcessor final : public LengthPrefixedProcessor {
 public:
  void SetWireletClient(WireletClient* client);

  /// On the main thread. A packet that does not parse is logged and dropped.
  void DispatchMsg(Bytes data) override;

 private:
  WireletClient* m_client = nullptr;
  Tessaroc::LifeToken m_clientLife;
};

}  // namespace WireletHelper
