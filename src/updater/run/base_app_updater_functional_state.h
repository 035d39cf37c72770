#pragma once

#include <functional>
#include <future>

#include "resources/app_updater_hints.h"
#include "resources/filter_version_manifest.h"
#include "updater/run/app_updater_fsm_owner.h"

namespace Tessaroc::AppUpdaterLib::Runtime {

/// The base of the updater's states. A state takes one step a frame; a step that starts slow work moves to a waiting
/// value, and its callback to the next step. A state fails by recording a code, and the next frame ends the run.
///
/// Objects are pooled, and any callback of the game may restart the run. So whatever answers later is wrapped by
/// WhileHere, and a step that has called the game tests Visit before it goes on.
class BaseAppUpdaterFunctionalState : public Core::FSM::State<AppUpdaterFsmOwner> {
 public:
  ILogger* Logger() override;
  void Enter(AppUpdaterFsmOwner& owner, const ValueList& args) override;
  void Execute(AppUpdaterFsmOwner& owner) override;
  void Exit(AppUpdaterFsmOwner& owner) override;

 protected:
  using enum AppUpdaterErrorType;
  using Message = AppUpdaterInnerEventType;
  using Answer = std::optional<Bytes>;

  /// Something to fetch from the CDN, or else from the object storage; the other way round once the run has given up
  /// on the CDN.
  struct RemoteFile {
    std::string_view kind;  ///< For the log.
    Delegate<std::string(FileServerType)> urlOn;
    AppUpdaterErrorType failure;  ///< For when neither delivers.
    std::string md5;              ///< When it is a digest, bytes with another count as no answer.
    Delegate<void(Bytes)> then;
  };

  /// Once a frame, unless the run has failed.
  virtual void Step() {}

  AppUpdaterFsmOwner& Owner() const { return *Target(); }
  AppUpdaterContext& Context() const { return Owner().Context; }
  static const AppUpdaterHints& Hints() { return AppUpdaterHints::Instance(); }
  /// Throws NullReferenceError for a message that a state before has taken away.
  static Message TypeOf(const Core::FSM::RoutedMessage& args) {
    if (!args) throw NullReferenceError("the message has been taken away");
    return static_cast<Message>(args->EventType());
  }
  ILogger& Log() { return OrSilent(Logger()); }

  /// `cause` tells the game why, beside the error's own text. A later failure replaces both.
  void Fail(AppUpdaterErrorType error, std::string cause = {}) const;
  bool HasFailed() const { return Context().ErrorType != None; }

  /// Tests false once the state is left, even if the object is entered again.
  LifeToken Visit() const { return m_visit ? m_visit->Life() : LifeToken(); }

  /// `callback`, ignored after this visit. An exception from it fails the run.
  template <class... Args, class Callback>
  Delegate<void(Args...)> WhileHere(Callback callback) {
    if (!m_visit) return {};
    return {&*m_visit,
            [this, callback](Args... args) { Owner().Guarded([&] { callback(std::forward<Args>(args)...); }); }};
  }

  /// Gives what `read` gives. When it throws, the run fails with `error` and the result is empty.
  template <class Read>
  auto OrFail(AppUpdaterErrorType error, Read read) {
    decltype(read()) result{};
    Owner().Guarded([&] { result = read(); }, error);
    return result;
  }

  /// An empty file gives nothing, like a missing one.
  void LoadBuiltIn(std::string_view name, Delegate<void(Answer)> then);
  void Fetch(const RemoteFile& file);
  /// From `server`, and then, when `otherLeft`, from the other one.
  void Fetch(const RemoteFile& file, FileServerType server, bool otherLeft);

  /// Runs `read` on a thread of its own, so that no frame waits for the disk or a long parse. In a later frame its
  /// result goes to `take`, or its exception fails the run with `error`; the state takes no step meanwhile. One read
  /// at a time.
  template <class Result>
  void ReadAside(AppUpdaterErrorType error, std::function<Result()> read, std::function<void(Result)> take);

  /// Reads the local and the built-in manifest of a kind into the context, aside; `then` follows in a later frame.
  /// The manifests read share their entries with those that they replace, or else with `sharing` (the round's remote
  /// manifest of that kind, or null); none of them changes while the parse runs.
  void LoadManifests(UpdateResourceType type, VersionManifestPtr sharing, Action then);
  static AppUpdaterErrorType BuiltInFailureOf(UpdateResourceType type);

  /// Reads a built-in filter into its slot. One that is missing or bad is only logged.
  void LoadBuiltInFilter(const std::string& name, FilterManifestType slot, Action then);

  /// False, with the run failed, when the game's provider reports a full disk.
  bool CheckDisk();

  /// Enters the round state of the download mode, which starts the round at CurrentResVersionIdx.
  void PerformNextResUpdateOperation();
  void EnterClosingStates();

 private:
  struct VisitMark : Trackable {};

  /// A read on a worker thread, and what the state does with its result once it is done.
  struct Reading {
    std::future<Action> taken;
    AppUpdaterErrorType error;
  };

  void TakeReading();

  std::shared_ptr<ILogger> m_logger;
  std::optional<VisitMark> m_visit;
  std::optional<Reading> m_reading;
};

template <class Result>
void BaseAppUpdaterFunctionalState::ReadAside(AppUpdaterErrorType error, std::function<Result()> read,
                                              std::function<void(Result)> take) {
  // Moved all the way, so that a large text is not held twice.
  auto work = [read = std::move(read), take = std::move(take)]() mutable -> Action {
    return [result = std::make_shared<Result>(read()), take = std::move(take)] { take(std::move(*result)); };
  };
  m_reading.emplace(Reading{std::async(std::launch::async, std::move(work)), error});
}

}  // namespace Tessaroc::AppUpdaterLib::Runtime
