#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/bytes.h"
#include "base/value.h"

// The shell holds no Lua engine: the downloaded game binds one behind these. In a Value, a table or function travels as
// its boxed shared pointer.
namespace Tessaroc::LuaModule::Runtime::Interfaces {

class ILuaFunction {
 public:
  virtual ~ILuaFunction() = default;

  virtual ValueList Call(const ValueList& args) = 0;
  /// As a method of the first argument.
  virtual ValueList InstCall(const ValueList& args) = 0;
};

class ILuaTable {
 public:
  virtual ~ILuaTable() = default;

  virtual std::shared_ptr<ILuaTable> GetTable(const std::string& key) = 0;
  void GetTable(const std::string& key, std::shared_ptr<ILuaTable>& value) { value = GetTable(key); }
  virtual std::shared_ptr<ILuaFunction> GetFunction(const std::string& key) = 0;
  void GetFunction(const std::string& key, std::shared_ptr<ILuaFunction>& value) { value = GetFunction(key); }
  virtual Value GetVal(const std::string& key) = 0;
  /// Throws InvalidCastError when the value is no T.
  template <class T>
  T GetVal(const std::string& key) {
    return GetVal(key).Get<T>();
  }
  template <class T>
  void GetVal(const std::string& key, T& value) {
    value = GetVal<T>(key);
  }
  virtual ValueList GetAllKeys() = 0;
  virtual void SetVal(const std::string& key, const Value& value) = 0;
  virtual void SetMetaTable(const std::shared_ptr<ILuaTable>& metaTable) = 0;
};

class ILuaEnvironment {
 public:
  virtual ~ILuaEnvironment() = default;

  virtual std::shared_ptr<ILuaTable> Global() = 0;
  virtual ValueList DoString(ByteView chunk, const std::string& chunkName) = 0;
  ValueList DoString(std::string_view chunk, const std::string& chunkName) {
    return DoString(AsBytes(chunk), chunkName);
  }
  virtual void Tick() = 0;
  virtual void GC() = 0;
  virtual std::shared_ptr<ILuaTable> NewTable() = 0;
};

/// Drives the environment from frame to frame.
class ILuaPlugin {
 public:
  virtual ~ILuaPlugin() = default;

  virtual std::string Name() const = 0;
  virtual void OnInit() = 0;
  virtual void Tick() = 0;
  virtual void OnDispose() = 0;
};

}  // namespace Tessaroc::LuaModule::Runtime::Interfaces
