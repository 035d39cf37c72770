#include "render/graph/object_pool.h"

#include <algorithm>

#include "base/errors.h"

namespace Tessaroc::Rendering {

Host::PropertyBlock& RenderGraphObjectPool::GetTempMaterialPropertyBlock() {
  Host::PropertyBlock& block = Lend<Host::PropertyBlock>(m_forPass);
  block.Clear();
  return block;
}

void RenderGraphObjectPool::EndExecution() {
  EndPass();
  TakeBack(m_forExecution);
}

size_t RenderGraphObjectPool::NextStack() {
  static constinit size_t count = 0;
  return count++;
}

void RenderGraphObjectPool::GiveBack(const void* address) {
  const auto loan =
      std::ranges::find_if(m_forExecution, [address](const auto& item) { return item->Address() == address; });
  if (loan == m_forExecution.end()) throw ArgumentError("The object was not lent by this pool.");
  (*loan)->Release();
  m_stacks[(*loan)->stack].push_back(std::move(*loan));
  m_forExecution.erase(loan);
}

void RenderGraphObjectPool::TakeBack(Items& loans) {
  // Released oldest first, so that a job ends before a later pass frees what it reads. Stacked newest first, so that
  // each pass of the next frame gets the object that it had.
  for (const auto& item : loans) item->Release();
  for (; !loans.empty(); loans.pop_back()) m_stacks[loans.back()->stack].push_back(std::move(loans.back()));
}

}  // namespace Tessaroc::Rendering
