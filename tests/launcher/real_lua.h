/*
 * Puts a real Lua state behind the framework's Lua interfaces. RealLua creates the state and
 * shares its ownership with each LuaValue, which keeps one table or function in the registry and
 * pushes it when needed. To make a LuaValue, push the value first: the constructor takes it off
 * the stack. Windows are handed to Lua as small tables that lead back to the C++ object.
 */
#pragma once

#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>

#include "core/lua/lua_interfaces.h"
#include "shell/windows/ui_wnd.h"

// As much of a binding as a window needs. A window reaches Lua as {name = ..., onUpdate = function(listener)}.
namespace Testing {

namespace LuaApi = Tessaroc::LuaModule::Runtime::Interfaces;
using LuaState = std::shared_ptr<lua_State>;

// The function must lie below its arguments; lua_pcall removes both and the results are dropped.
// On failure the message is copied into the error before the pop, after which Lua may free it.
inline void CallOrThrow(lua_State* lua, int arguments) {
  if (lua_pcall(lua, arguments, 0, 0) == LUA_OK) return;
  const Tessaroc::Error error(lua_tostring(lua, -1));
  lua_pop(lua, 1);
  throw error;
}

/// A table or a function, taken from the top of the stack.
class LuaValue final : public LuaApi::ILuaTable, public LuaApi::ILuaFunction {
 public:
  // luaL_ref pops the value and keeps it from being collected. m_lua must stay declared before
  // m_slot, whose initializer reads it.
  explicit LuaValue(LuaState lua) : m_lua(std::move(lua)), m_slot(luaL_ref(m_lua.get(), LUA_REGISTRYINDEX)) {}

  std::shared_ptr<ILuaTable> GetTable(const std::string& key) override { return Member(key); }
  std::shared_ptr<ILuaFunction> GetFunction(const std::string& key) override { return Member(key); }
  // Gives the text of the member, so a number 1 becomes "1", and an empty value if it is nil. The
  // settop clears the whole stack, so callers must have nothing of their own on it.
  Tessaroc::Value GetVal(const std::string& key) override {
    const auto member = Member(key);
    if (!member) return {};
    const Tessaroc::Value text = luaL_tolstring(member->Push(), -1, nullptr);
    lua_settop(m_lua.get(), 0);
    return text;
  }

  Tessaroc::ValueList InstCall(const Tessaroc::ValueList& args) override { return Call(args); }
  // Each argument must hold a reference to a window.
  Tessaroc::ValueList Call(const Tessaroc::ValueList& args) override {
    Push();
    for (const Tessaroc::Value& argument : args) PushWindow(*argument.Get<Host::Ref<Tessaroc::Framework::UI::UIWnd>>());
    CallOrThrow(m_lua.get(), static_cast<int>(args.size()));
    return {};
  }

  Tessaroc::ValueList GetAllKeys() override { return {}; }
  void SetVal(const std::string&, const Tessaroc::Value&) override {}
  void SetMetaTable(const std::shared_ptr<ILuaTable>&) override {}

 private:
  lua_State* Push() const {
    lua_rawgeti(m_lua.get(), LUA_REGISTRYINDEX, m_slot);
    return m_lua.get();
  }

  // The LuaValue is made even for nil, because its constructor pops the field; the pop after it
  // then removes the table and leaves the stack balanced.
  std::shared_ptr<LuaValue> Member(const std::string& key) const {
    const bool exists = lua_getfield(Push(), -1, key.c_str()) != LUA_TNIL;
    const auto member = std::make_shared<LuaValue>(m_lua);
    lua_pop(m_lua.get(), 1);
    return exists ? member : nullptr;
  }

  void PushWindow(Tessaroc::Framework::UI::UIWnd& window) {
    lua_State* lua = m_lua.get();
    lua_newtable(lua);
    lua_pushstring(lua, window.UIName().c_str());
    lua_setfield(lua, -2, "name");
    // Lua does not keep these two pointers alive, so onUpdate must be called while the window and
    // this value exist, as a call from within BindView is.
    lua_pushlightuserdata(lua, &window);
    lua_pushlightuserdata(lua, this);
    lua_pushcclosure(lua, &OnUpdate, 2);
    lua_setfield(lua, -2, "onUpdate");
  }

  // The listener is on top of the stack, where the new LuaValue takes it. A bare lua_State cannot
  // share ownership, so that comes from the caller.
  static int OnUpdate(lua_State* lua) {
    auto* window = static_cast<Tessaroc::Framework::UI::UIWnd*>(lua_touserdata(lua, lua_upvalueindex(1)));
    const auto* caller = static_cast<LuaValue*>(lua_touserdata(lua, lua_upvalueindex(2)));
    window->Events.OnUpdate.Add([listener = std::make_shared<LuaValue>(caller->m_lua)] { listener->Call({}); });
    return 0;
  }

  LuaState m_lua;
  int m_slot;
};

class RealLua final : public LuaApi::ILuaEnvironment, public LuaApi::ILuaPlugin {
 public:
  RealLua() { luaL_openlibs(m_lua.get()); }

  std::shared_ptr<LuaApi::ILuaTable> Global() override {
    lua_pushglobaltable(m_lua.get());
    return std::make_shared<LuaValue>(m_lua);
  }

  using ILuaEnvironment::DoString;
  Tessaroc::ValueList DoString(Tessaroc::ByteView chunk, const std::string& chunkName) override {
    luaL_loadbuffer(m_lua.get(), Tessaroc::AsText(chunk).data(), chunk.size(), chunkName.c_str());
    CallOrThrow(m_lua.get(), 0);
    return {};
  }

  // The global stays nil until the first tick, which a test reads as an empty string.
  void Tick() override { DoString("ticks = (ticks or 0) + 1", "tick"); }
  void GC() override {}
  std::shared_ptr<LuaApi::ILuaTable> NewTable() override { return nullptr; }
  std::string Name() const override { return "Lua"; }
  void OnInit() override {}
  void OnDispose() override {}

 private:
  // lua_close runs when the last owner goes, which may be a LuaValue that outlives RealLua.
  LuaState m_lua{luaL_newstate(), &lua_close};
};

}  // namespace Testing
