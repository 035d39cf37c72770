/*
 * Times three core tools: hashing a large file against the md5sum program, returning objects to a
 * pool at two sizes, and broadcasting a message to one listener.
 */
#include "core/crypto/crypto_utility.h"
#include "core/messenger/messenger.h"
#include "core/pools/resource_pool.h"
#include "support/compare.h"
#include "support/folders.h"
#include "support/process.h"

namespace {

using namespace Tessaroc::Core;

Bench::Body OnLargeFile(void (*digest)(const std::string&)) {
  return [digest](benchmark::State& state) {
    const Testing::TempFolder folder;
    // 128 << 20 is 134,217,728 bytes. The file is written before counting starts, so this string
    // is not among the counted allocations.
    Testing::WriteFile(folder / "file", std::string(128 << 20, 'x'));
    const Bench::AllocationCounter allocations(state);
    for (auto _ : state) digest(folder / "file");
  };
}

Bench::Body Recycle(int count) {
  return [count](benchmark::State& state) {
    ResourcePools::ResourcePool<int> pool([] { return std::make_shared<int>(); });
    std::vector<std::shared_ptr<int>> items(count);
    for (auto _ : state) {
      state.PauseTiming();
      // Every item is taken before one is given back, so the pool has to take in `count` different
      // objects. Timing is paused here to leave just the recycling in the result.
      for (auto& item : items) item = pool.Obtain();
      state.ResumeTiming();
      for (auto& item : items) pool.Recycle(std::move(item));
    }
  };
}

void Broadcast(benchmark::State& state) {
  using MessengerSystem::Messenger;
  const MessengerSystem::Callback<uint64_t> listener = [](uint64_t id) { benchmark::DoNotOptimize(id); };
  Messenger::AddListener<uint64_t>(1, listener);
  {
    // The inner scope ends the counting before the listener is removed.
    const Bench::AllocationCounter allocations(state);
    for (auto _ : state) Messenger::Broadcast<uint64_t>(1, 7);
  }
  Messenger::RemoveListener<uint64_t>(1, listener);
}

const bool kMd5 = Bench::Compare("md5: a file of 128 MiB, against md5sum",
                                 OnLargeFile([](const std::string& path) { Utilities::CryptoUtility::GetHash(path); }),
                                 OnLargeFile([](const std::string& path) {
                                   // This side's time includes starting a process.
                                   Testing::RunProgram({"md5sum", path});
                                 }));
// At a constant cost per item the larger run takes about ten times as long; a search through the
// pool on each return would push it towards a hundred.
const bool kPool = Bench::Compare("pool: recycling 100,000, against 10,000", Recycle(100'000), Recycle(10'000));
const bool kMessenger = Bench::Compare("messenger: broadcast", &Broadcast);

}  // namespace
