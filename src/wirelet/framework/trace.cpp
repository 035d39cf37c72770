#include "wirelet/framework/trace.h"

namespace Tessaroc::Framework::Network {

void Trace::_trace(ETracerLevel level, std::string context, std::string file, int line) {
  m_traceQueue.Push({Host::Clock::Local(), level, std::move(context), std::move(file), line});
}

void Trace::update(const TraceUpdateCallback& callback) {
  for (size_t left = m_traceQueue.Size(); left > 0; --left) {
    if (const auto item = m_traceQueue.TryPop())
      callback(item->dataTime, item->level, item->context, item->file, item->line);
  }
}

}  // namespace Tessaroc::Framework::Network
