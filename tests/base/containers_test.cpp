/*
 * Checks three building blocks of the base library: a map that keeps insertion order, compared
 * with a plain list put through the same changes; a value that tells its types apart; and globals
 * made on first use.
 */
#include <gmock/gmock.h>

#include <random>
#include <thread>

#include "base/global.h"
#include "base/ordered_map.h"
#include "base/value.h"

namespace Tessaroc {
namespace {

TEST(OrderedMap, AgreesWithAList) {
  using Entry = std::pair<std::string, int>;
  // The fixed seed makes a failure repeatable, and 20 keys over 2000 steps make overwriting and
  // removing common.
  std::mt19937 random(1);
  OrderedMap<std::string, int> map;
  std::vector<Entry> model;
  for (int step = 0; step < 2000; ++step) {
    const std::string key = std::to_string(random() % 20);
    const auto found = std::ranges::find(model, key, &Entry::first);
    if (random() % 2) {
      map.Set(key, step);
      (found == model.end() ? model.emplace_back(key, 0) : *found).second = step;
    } else {
      ASSERT_EQ(map.Remove(key), found != model.end());
      if (found != model.end()) model.erase(found);
    }
    // Going on with a copy shows that copies are complete and independent.
    if (step % 50 == 0) map = OrderedMap(map);
    ASSERT_EQ(std::vector<Entry>(map.begin(), map.end()), model);
  }
}

TEST(Value, KeepsTypesApart) {
  const ValueList values{{}, true, 1, int64_t{1}, 1.0f, 1.0, "1", ValueList{1}, ValueMap{{"a", 1}}, Value::Box(1u)};
  // Each value equals itself alone, so the int 1, the int64_t 1 and 1.0 all differ.
  for (const Value& a : values) EXPECT_EQ(std::ranges::count(values, a), 1) << a.ToString();
  EXPECT_EQ(values[8], Value(ValueMap{{"a", 1}}));
  EXPECT_EQ(values[9].Get<unsigned>(), 1u);
  EXPECT_THROW(values[2].Get<float>(), InvalidCastError);
}

TEST(Global, IsMadeOnceAndDestroyedBeforeWhatItUses) {
  static std::string story;
  struct Inner {
    Inner() { story += "inner "; }
    ~Inner() { story += "~inner"; }
  };
  struct Outer {
    Inner& inner = Global<Inner>();
    ~Outer() { story += "~outer "; }
  };
  std::vector<std::jthread> threads;
  for (int i = 0; i < 4; ++i) threads.emplace_back([] { Global<Outer>(); });
  // Clearing joins the threads, so none still uses a global when they are destroyed.
  threads.clear();
  DestroyGlobals();
  EXPECT_EQ(story, "inner ~outer ~inner");
}

}  // namespace
}  // namespace Tessaroc
