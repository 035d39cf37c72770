#pragma once

#include "core/lua/lua_interfaces.h"

namespace Tessaroc::LuaModule::Runtime {

/// Keeps the process's Lua environment. Using it before Init throws NullReferenceError. Main thread only.
class LuaAccessManager {
 public:
  /// The first environment stays for good.
  static void Init(std::shared_ptr<Interfaces::ILuaEnvironment> env);

  /// Null before Init.
  static std::shared_ptr<Interfaces::ILuaEnvironment> Environment();

  static std::shared_ptr<Interfaces::ILuaTable> NewLuaTable();
  static std::shared_ptr<Interfaces::ILuaTable> GetGlobal();
  static std::shared_ptr<Interfaces::ILuaTable> GetGlobalTable(const std::string& name);
  static std::shared_ptr<Interfaces::ILuaFunction> GetGlobalFunction(const std::string& name);
};

class LuaPluginCreateFactory {
 public:
  /// Makes and initialises a plug-in that is in the TypeRegistry as an ILuaPlugin. Throws TypeLoadError.
  static std::unique_ptr<Interfaces::ILuaPlugin> Create(const std::string& typeFullName);
};

}  // namespace Tessaroc::LuaModule::Runtime
