#pragma once

#include "host/content/operation.h"
#include "host/scene/routine.h"

/// Lets a routine write `co_await GetAwaiter(handle)`, which gives the result, or a default one after a failure.
namespace Framework::Resource::AssetManager::IAsyncOperationExtensions {

/// For a Host::OperationHandle or a Host::Handle. It never releases that.
template <class Handle>
class AsyncOperationAwaiter {
 public:
  explicit AsyncOperationAwaiter(Handle handle) : KOperation(std::move(handle)) {}

  bool IsCompleted() const { return KOperation.IsDone(); }
  void OnCompleted(Tessaroc::Action continuation) const { KOperation.OnCompleted(std::move(continuation)); }
  /// A Host::Handle<T> gives a T, a Host::OperationHandle a std::any; either is empty after a failure.
  auto GetResult() const { return KOperation.Result(); }

  bool await_ready() const { return IsCompleted(); }
  void await_suspend(Host::Routine::Frame caller) { (m_wait = Host::Finished(KOperation)).await_suspend(caller); }
  auto await_resume() const { return GetResult(); }

  Handle KOperation;

 private:
  Host::Routine m_wait;
};

template <class T>
AsyncOperationAwaiter<Host::Handle<T>> GetAwaiter(const Host::Handle<T>& handle) {
  return AsyncOperationAwaiter<Host::Handle<T>>(handle);
}

inline AsyncOperationAwaiter<Host::OperationHandle> GetAwaiter(const Host::OperationHandle& handle) {
  return AsyncOperationAwaiter<Host::OperationHandle>(handle);
}

}  // namespace Framework::Resource::AssetManager::IAsyncOperationExtensions
