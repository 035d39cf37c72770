/*
 * Logs the life-cycle calls of two modules and compares the whole sequence, in which updates and
 * shutdown both follow creation order.
 */
#include "core/modules/framework_entry.h"

#include <gmock/gmock.h>

#include "base/text.h"
#include "support/test_app.h"

namespace Tessaroc::Framework {
namespace {

struct A : FrameworkModule {
  // Uses the dynamic type, so calls that B inherits are logged under B's name.
  void Note(const std::string& call) { Host::Console::Log(SimpleTypeName(typeid(*this)) + "." + call); }
  void Init() override { Note("init"); }
  void Update(float, float) override { Note("update"); }
  void LateUpdate() override { Note("late"); }
  void Shutdown() override { Note("shutdown"); }
};

struct B : A {
  // B must already be registered here, or asking for it would create another. A is created during
  // this call and therefore comes second.
  void Init() override {
    EXPECT_EQ(&FrameworkEntry::GetModule<B>(), this);
    FrameworkEntry::GetModule<A>();
  }
};

TEST(FrameworkEntry, DrivesOneModuleOfEachExactTypeInCreationOrder) {
  Testing::TestApp app;
  FrameworkEntry::GetModule<B>();
  FrameworkEntry::GetModule<A>();
  FrameworkEntry::Update(0, 0);
  FrameworkEntry::LateUpdate();
  FrameworkEntry::ShutDown();
  FrameworkEntry::GetModule<A>();
  EXPECT_EQ(Join(app.Lines(Host::Console::Kind::Plain), " "),
            "A.init B.update A.update B.late A.late B.shutdown A.shutdown A.init");
}

}  // namespace
}  // namespace Tessaroc::Framework
