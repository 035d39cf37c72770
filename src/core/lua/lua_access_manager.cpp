#include "core/lua/lua_access_manager.h"

#include "base/format.h"
#include "base/type_registry.h"

namespace Tessaroc::LuaModule::Runtime {

using namespace Interfaces;

namespace {

struct Installed {
  std::shared_ptr<ILuaEnvironment> env;
};

ILuaEnvironment& CheckEnv(std::string_view methodName) {
  if (const auto& env = Global<Installed>().env) return *env;
  throw NullReferenceError(
      Format("The current lua environment is null ,current function name is \"{0}\" .", methodName));
}

}  // namespace

void LuaAccessManager::Init(std::shared_ptr<ILuaEnvironment> env) {
  if (Environment()) return;
  if (!env) throw ArgumentNullError("env");
  Global<Installed>().env = std::move(env);
}

std::shared_ptr<ILuaEnvironment> LuaAccessManager::Environment() { return Global<Installed>().env; }
std::shared_ptr<ILuaTable> LuaAccessManager::NewLuaTable() { return CheckEnv("NewLuaTable").NewTable(); }
std::shared_ptr<ILuaTable> LuaAccessManager::GetGlobal() { return CheckEnv("GetGlobal").Global(); }

std::shared_ptr<ILuaTable> LuaAccessManager::GetGlobalTable(const std::string& name) {
  return CheckEnv("func name : GetGlobalTable argument name : " + name + " .").Global()->GetTable(name);
}

std::shared_ptr<ILuaFunction> LuaAccessManager::GetGlobalFunction(const std::string& name) {
  return CheckEnv("func name : GetGlobalFunction argument name : " + name + " .").Global()->GetFunction(name);
}

std::unique_ptr<ILuaPlugin> LuaPluginCreateFactory::Create(const std::string& typeFullName) {
  std::unique_ptr<ILuaPlugin> plugin = TypeRegistry::Create<ILuaPlugin>(typeFullName);
  if (!plugin) throw TypeLoadError(typeFullName);
  plugin->OnInit();
  return plugin;
}

}  // namespace Tessaroc::LuaModule::Runtime
