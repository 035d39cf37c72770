#pragma once

#include <string>

#include "base/bytes.h"
#include "base/type_registry.h"
#include "host/system/object.h"

namespace Host {

class Fields;

/// A piece of content. Whoever loaded or made it owns it; destroying it empties every Ref to it.
class Asset : public Object {
 public:
  const std::string& Name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }

 private:
  std::string m_name;
};

/// Any file that is no template, scene or data asset.
class FileAsset final : public Asset {
 public:
  explicit FileAsset(Tessaroc::Bytes bytes) : m_bytes(std::move(bytes)) {}

  Tessaroc::ByteView Bytes() const { return m_bytes; }
  /// Without a byte order mark.
  std::string_view Text() const;

 private:
  Tessaroc::Bytes m_bytes;
};

/// An asset that is a record of fields, read from {"type": "Registered.Name", "fields": {...}}.
class DataAsset : public Asset {
 public:
  virtual void Describe(Fields&) {}

  /// After the fields were read from a file. An exception makes the load fail.
  virtual void OnValidate() {}
};

template <class... Types>
void RegisterDataAssets() {
  (Tessaroc::TypeRegistry::Register<Types, DataAsset>(), ...);
}

}  // namespace Host
