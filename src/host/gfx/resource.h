#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Host {

/// Names a resource in commands and shader values without keeping it alive. Never reused.
struct ResourceId {
  uint32_t slot = 0;
  uint32_t serial = 0;

  explicit operator bool() const { return serial != 0; }
  bool operator==(const ResourceId&) const = default;
};

/// Whatever a device keeps for one resource. It is destroyed before its device.
class DeviceObject {
 public:
  virtual ~DeviceObject() = default;
};

/// The part of a texture, buffer, mesh, shader or material that commands reach. It outlives its owner until the next
/// submit, so that what was recorded can still run.
struct Resource {
  virtual ~Resource() = default;

  std::string name;
  ResourceId id;
  /// Made at first use. Whoever changes the resource drops it, and it is made again.
  mutable std::unique_ptr<DeviceObject> onDevice;
};

namespace Resources {

void Add(std::shared_ptr<Resource> resource);
void Retire(const Resource& resource);

/// Null once the resource is gone.
Resource* Find(ResourceId id);
template <class Data>
Data* Find(ResourceId id) {
  return static_cast<Data*>(Find(id));
}

void FreeRetired();
void DropDeviceObjects();

}  // namespace Resources

/// Owns a Resource.
template <class Data>
class Owned {
 public:
  Owned() : m_data(std::make_shared<Data>()) { Resources::Add(m_data); }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  ~Owned() { Resources::Retire(*m_data); }

  Data& operator*() const { return *m_data; }
  Data* operator->() const { return m_data.get(); }

 private:
  std::shared_ptr<Data> m_data;
};

}  // namespace Host
