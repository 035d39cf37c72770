#include "core/helpers/sequence_pool.h"

#include "base/format.h"
#include "host/system/console.h"

namespace Framework::Utils {

Host::Sequence SequencePool::Get() {
  const Host::Sequence sequence = m_list.emplace_back(Host::Sequence::Create());
  if (m_list.size() > 200) {
    Host::Console::Error(Tessaroc::Format("LogError SequencePool mList.Count > 200 mList.Count = {0}", m_list.size()));
  }
  return sequence;
}

void SequencePool::Clear() {
  // A completion callback may use this pool, or destroy it.
  for (const Host::Sequence& sequence : std::exchange(m_list, {})) sequence.Kill(true);
}

}  // namespace Framework::Utils
