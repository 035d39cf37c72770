/*
 * Tests the toolkit's shared services: resource pools, the service container, behaviour
 * singletons, the stack's enumerator and the entry points for Lua. Much of their state is static,
 * such as the pooling switch, the clearing event and the Lua environment, so the order of calls
 * within a test matters. The fixture supplies a running application and its log, where refused
 * calls that do not throw are looked up. Small fakes count disposals and initialisations, which
 * makes extra or absent calls visible.
 */
#include <gmock/gmock.h>

#include <thread>

#include "base/type_registry.h"
#include "core/lua/lua_access_manager.h"
#include "core/pools/fast_stack.h"
#include "core/pools/resource_pool.h"
#include "core/services/service_container.h"
#include "core/singletons/toolkit_mono_singleton.h"
#include "support/recorded_log.h"
#include "support/test_app.h"

namespace Tessaroc {
namespace {

using Core::ResourcePools::ResourcePool;
using ServiceLocation::Runtime::ServiceContainer;
using testing::ElementsAre;
using testing::HasSubstr;

class Toolkit : public testing::Test {
 protected:
  Toolkit() { Testing::LogToConsole(); }
  Testing::TestApp app;
};

TEST_F(Toolkit, APoolHandsAnObjectOutOnceHoweverOftenItCameBack) {
  ResourcePool<int> pool([] { return std::make_shared<int>(); }, [](int& n) { n += 1; }, [](int& n) { n += 10; });
  const auto item = pool.Obtain();
  pool.Recycle(item);
  pool.Recycle(item);
  pool.Recycle(nullptr);
  EXPECT_EQ(pool.ToString(), "ResourcePool`1 cache count : 1");
  EXPECT_EQ(pool.Obtain(), item);
  // 22 is 2 × 1 + 2 × 10, so each callback ran twice: the refused second Recycle had run its
  // callback as well, although the item was stored only once.
  EXPECT_EQ(*item, 22);
  // The pool is empty again here; had the duplicate been stored, this call would hand the same
  // item to a second user.
  EXPECT_NE(pool.Obtain(), item);
  EXPECT_THAT(app.Errors(), ElementsAre(HasSubstr("already in the resource pool"), HasSubstr("called with null")));

  // A derived pool shows that ToString uses the name of the object's actual type and not that of
  // the base template.
  struct BoatPool : ResourcePool<int> {
    BoatPool() : ResourcePool<int>([] { return std::make_shared<int>(); }) {}
  };
  EXPECT_EQ(BoatPool().ToString(), "BoatPool cache count : 0");
}

TEST_F(Toolkit, SwitchingPoolingOffEmptiesEveryPool) {
  ResourcePool<int> pool([] { return std::make_shared<int>(); });
  int clearings = 0;
  // Starts out non-null so that the null expected later proves the handler was given a null
  // sender.
  const void* sender = &clearings;
  const Delegate<void(const void*, const EventArgs&)> count = [&](const void* from, const EventArgs&) {
    ++clearings;
    sender = from;
  };
  ResourcePool<>::ClearingAll().Add(count);
  const auto item = pool.Obtain();
  pool.Recycle(item);
  ResourcePool<>::SetEnabled(false);
  // Pooling is already off, so this second call must not raise the event again; clearings stays 1.
  ResourcePool<>::SetEnabled(false);
  pool.Recycle(item);
  // Only the local pointer is left: switching off released the pooled reference, and the Recycle
  // that followed did not keep a new one.
  EXPECT_EQ(item.use_count(), 1);
  EXPECT_EQ(clearings, 1);
  EXPECT_EQ(sender, nullptr);
  // The event is static and the handler refers to local variables, so it has to be removed before
  // they go out of scope. Removal needs the same delegate, which is why it has a name.
  ResourcePool<>::ClearingAll().Remove(count);
  ResourcePool<>::SetEnabled(true);
  EXPECT_EQ(clearings, 1);
}

struct IMail {
  virtual ~IMail() = default;
};
struct Mail : IMail, IDisposable {
  void Dispose() override { ++disposals; }
  int disposals = 0;
};

TEST_F(Toolkit, AContainerDisposesOnlyWhatWasLookedUp) {
  ServiceContainer container;
  const auto used = std::make_shared<Mail>(), unused = std::make_shared<Mail>();
  container.Register<IMail>({}, used);
  container.Register<IMail>("", unused);
  // A second registration for the same type and name is refused; the first one stays in place.
  EXPECT_THAT([&] { container.Register<IMail>({}, used); },
              testing::ThrowsMessage<InvalidOperationError>(
                  testing::StrEq("The service that type is \"IMail\" is already registed in container .")));
  // An IMail that is not a Mail cannot stand in for one, so the instance's actual type is checked
  // at registration.
  EXPECT_THAT([&] { container.Register<Mail>({}, std::make_shared<IMail>()); },
              testing::ThrowsMessage<InvalidOperationError>(testing::StrEq(
                  "The instance(name : IMail) is not assignable to the serviceType (name : Mail) reference.")));
  EXPECT_EQ(container.GetInstance<IMail>(), used);
  // An unknown name yields null and a warning, unlike a lookup after disposal, which throws.
  EXPECT_FALSE(container.GetInstance<IMail>("other"));
  EXPECT_TRUE(app.Logged("[WARN][ServiceContainer] The instance you want to get is not registed"));

  container.Dispose();
  container.Dispose();
  // The second Dispose does nothing more, hence 1. The other service was registered but never
  // fetched, and the container leaves such a service alone.
  EXPECT_EQ(std::pair(used->disposals, unused->disposals), std::pair(1, 0));
  EXPECT_THAT([&] { container.GetInstance<IMail>(); },
              testing::ThrowsMessage<DisposedError>(HasSubstr("Tessaroc.ServiceLocation.Runtime.ServiceContainer")));
}

struct Refusing : IMail, IDisposable {
  void Dispose() override { throw IoError("busy"); }
};

TEST_F(Toolkit, AContainerWhoseServiceFailsToDisposeStaysOpen) {
  ServiceContainer container;
  container.Register<IMail>("a", std::make_shared<Refusing>());
  const auto later = std::make_shared<Mail>();
  container.Register<IMail>("b", later);
  // Fetching both makes both subject to disposal; without this step Dispose would pass them over
  // and nothing would throw.
  EXPECT_EQ(container.GetAllInstances<IMail>().size(), 2u);
  EXPECT_THROW(container.Dispose(), IoError);
  EXPECT_FALSE(container.IsDisposed());
  // The exception left Dispose before the second service was reached, so that one is still usable
  // and can be looked up below.
  EXPECT_EQ(later->disposals, 0);
  EXPECT_EQ(container.GetInstance<IMail>("b"), later);
}

TEST_F(Toolkit, ACreationFunctionIsAskedUntilItGivesSomething) {
  ServiceContainer container;
  int calls = 0;
  container.Register<int>("a", [&] { return ++calls < 2 ? nullptr : std::make_shared<int>(7); });
  container.Register<int>({}, [] { return std::make_shared<int>(8); });
  // The first call returns null, which is not remembered, so the next lookup asks again and gets
  // 7. From then on the result is kept, and calls stays at 2 even after the last GetInstance.
  EXPECT_THAT(container.GetAllInstances<int>(), ElementsAre(nullptr, testing::Pointee(8)));
  // Removes only the unnamed registration; the one called "a" remains.
  container.Unregister<int>();
  EXPECT_THAT(container.GetAllInstances<int>(), ElementsAre(testing::Pointee(7)));
  container.GetInstance<int>("a");
  EXPECT_EQ(calls, 2);
}

class Runner : public Core::Primitives::MonoSingleton<Runner> {};

TEST_F(Toolkit, ABehaviourSingletonNeverComesBack) {
  EXPECT_EQ(Runner::Instance()->Owner().Name(), "Tessaroc.Runner (Singleton)");
  Runner::Instance()->Owner().DestroyNow();
  // Once its object has been destroyed, the singleton is not created anew: callers get null and a
  // warning.
  EXPECT_FALSE(Runner::Instance());
  EXPECT_TRUE(app.Logged("[WARN][Runner] [Singleton] Instance 'Tessaroc.Runner' already destroyed. Returning null."));
}

TEST_F(Toolkit, ABehaviourSingletonTakesTheOneInTheScene) {
  const Host::Ref<Runner> placed = Host::SceneObject::Create("placed")->AddComponent<Runner>();
  // An instance already in the scene is adopted before a new one would be made, so the count below
  // is 1.
  EXPECT_EQ(Runner::Instance(), placed);
  EXPECT_EQ(Host::Scenes::FindComponents<Runner>().size(), 1u);
}

TEST_F(Toolkit, AClearingHandlerMayWaitForAThreadThatAddsOne) {
  int late = 0;
  const Delegate<void(const void*, const EventArgs&)> addLate = [&](const void*, const EventArgs&) { ++late; };
  // The handler waits for a thread that itself changes the event, which would deadlock if the
  // event held a lock while calling its handlers.
  ResourcePool<>::ClearingAll().Add(
      [&](const void*, const EventArgs&) { std::thread([&] { ResourcePool<>::ClearingAll().Add(addLate); }).join(); });
  ResourcePool<>::ClearAll();
  // A handler added while the event is being raised is not called in that round, only from the
  // next one on.
  EXPECT_EQ(late, 0);
  ResourcePool<>::ClearAll();
  EXPECT_EQ(late, 1);
}

TEST(FastStackTest, EnumeratesFromTheBottomToAnEndThatHoldsAndCanStartAgain) {
  using Stack = Core::Collections::FastStack<std::shared_ptr<int>>;
  Stack stack(1);
  for (int n = 1; n <= 5; ++n) stack.Push(std::make_shared<int>(n));
  EXPECT_EQ(*stack.Pop(), 5);
  const auto walk = [](Stack::FastStackEnumator& items) {
    std::string seen;
    while (items.MoveNext()) seen += std::to_string(*items.Current());
    // Ends in "?" if Current still holds an item after the last MoveNext, and in "." if it is
    // null.
    return seen + (items.Current() ? "?" : ".");
  };
  Stack::FastStackEnumator items = stack.GetEnumerator();
  EXPECT_EQ(walk(items), "1234.");
  EXPECT_FALSE(items.MoveNext());
  // Reset goes back to before the bottom item, so the same enumerator gives the whole sequence
  // again.
  items.Reset();
  EXPECT_EQ(walk(items), "1234.");
  stack.Clear();
  // Popping an empty stack gives null and must not push the count below 0.
  EXPECT_EQ(stack.Pop(), nullptr);
  EXPECT_EQ(stack.Count(), 0);
  EXPECT_EQ(walk(items = stack.GetEnumerator()), ".");
}

namespace Lua = LuaModule::Runtime::Interfaces;

struct EmptyTable final : Lua::ILuaTable {
  std::shared_ptr<ILuaTable> GetTable(const std::string&) override { return nullptr; }
  std::shared_ptr<Lua::ILuaFunction> GetFunction(const std::string&) override { return nullptr; }
  Value GetVal(const std::string&) override { return {}; }
  ValueList GetAllKeys() override { return {}; }
  void SetVal(const std::string&, const Value&) override {}
  void SetMetaTable(const std::shared_ptr<ILuaTable>&) override {}
};

struct Environment final : Lua::ILuaEnvironment {
  std::shared_ptr<Lua::ILuaTable> Global() override { return global; }
  ValueList DoString(ByteView, const std::string&) override { return {}; }
  void Tick() override {}
  void GC() override {}
  std::shared_ptr<Lua::ILuaTable> NewTable() override { return std::make_shared<EmptyTable>(); }

  // Made once and kept, so that Global returns the same table each time and can be compared by
  // pointer.
  const std::shared_ptr<Lua::ILuaTable> global = std::make_shared<EmptyTable>();
};

struct Plugin final : Lua::ILuaPlugin {
  std::string Name() const override { return "plugin"; }
  void OnInit() override { ++inits; }
  void Tick() override {}
  void OnDispose() override {}
  int inits = 0;
};

TEST_F(Toolkit, LuaIsGuardedUntilTheGameBringsIt) {
  using namespace LuaModule::Runtime;
  // These guards have to be checked before the first Init, because a successful Init cannot be
  // undone by the later calls.
  EXPECT_THAT(
      [] { LuaAccessManager::GetGlobalTable("ui"); },
      testing::ThrowsMessage<NullReferenceError>(HasSubstr("\"func name : GetGlobalTable argument name : ui .\" .")));
  EXPECT_THROW(LuaAccessManager::Init(nullptr), ArgumentNullError);
  EXPECT_THROW(LuaPluginCreateFactory::Create("No.Such"), TypeLoadError);

  const auto first = std::make_shared<Environment>();
  LuaAccessManager::Init(first);
  LuaAccessManager::Init(std::make_shared<Environment>());
  // With an environment in place, further calls are ignored, even one with null, which threw an
  // ArgumentNullError above.
  LuaAccessManager::Init(nullptr);
  EXPECT_EQ(LuaAccessManager::Environment(), first);
  EXPECT_EQ(LuaAccessManager::GetGlobal(), first->global);
  EXPECT_FALSE(LuaAccessManager::GetGlobalTable("ui"));

  TypeRegistry::Register<Plugin, Lua::ILuaPlugin>();
  // A plugin can be created by its full type name only after registration, and Create also runs
  // OnInit once.
  const auto plugin = LuaPluginCreateFactory::Create(FullTypeName(typeid(Plugin)));
  EXPECT_EQ(static_cast<Plugin&>(*plugin).inits, 1);
}

}  // namespace
}  // namespace Tessaroc
