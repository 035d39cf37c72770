/*
 * Checks which stored object or slot the render graph's containers hand out again after a release
 * or an eviction.
 */
#include "graph_fixture.h"
#include "render/graph/array_lru.h"

namespace {

using namespace Tessaroc::Rendering;

TEST(ArrayPool, ReusesArraysByTypeAndLengthWithoutClearing) {
  const Testing::TestApp app;
  PooledArray<float> first = ArrayPool::Get<float>(3);
  first[1] = 5;
  // first is still lent, so this is another array. Releasing first empties the handle, which makes
  // a second release throw.
  EXPECT_EQ(ArrayPool::Get<float>(3)[1], 0);
  ArrayPool::Release(first);
  EXPECT_THROW(ArrayPool::Release(first), Tessaroc::NullReferenceError);
  EXPECT_EQ(ArrayPool::Get<float>(4)[1], 0);
  EXPECT_EQ(ArrayPool::Get<int>(3)[1], 0);
  EXPECT_EQ(ArrayPool::Get<float>(3)[1], 5);
}

TEST(RenderGraphObjectPool, AnObjectGivenBackEarlyIsReleasedAndLentAgain) {
  struct Held {
    void Release() { ++released; }
    int released = 0;
  };
  RenderGraphObjectPool pool;
  Held& first = pool.Get<Held>();
  pool.Release(first);
  EXPECT_EQ(first.released, 1);
  EXPECT_THROW(pool.Release(first), Tessaroc::ArgumentError);
  EXPECT_EQ(&pool.Get<Held>(), &first);
  pool.EndExecution();
  // The object was lent again, so the end of the execution releases it a second time.
  EXPECT_EQ(first.released, 2);
}

TEST(ArrayLRU, EvictsTheLeastRecentAndRefusesAPresentKey) {
  ArrayLRU<char> lru(3);
  for (const char key : {'a', 'b', 'c'}) EXPECT_EQ(lru.Put(key), key - 'a');
  EXPECT_THROW(lru.Put('a'), Tessaroc::ArgumentError);
  EXPECT_EQ(lru.Get('a'), 0);
  // Get does not count as a use, so a is still the oldest and loses slot 0. TryGet does count: it
  // saves b, and e takes slot 2 from c.
  EXPECT_EQ(lru.Put('d'), 0);
  EXPECT_EQ(lru.TryGet('b'), 1);
  EXPECT_EQ(lru.Put('e'), 2);
  EXPECT_FALSE(lru.TryGet('c'));
  lru.Clear();
  EXPECT_EQ(lru.Put('e'), 0);
  EXPECT_THROW(ArrayLRU<int>(0), Tessaroc::ArgumentOutOfRangeError);

  ArrayLRU<int> single(1);
  for (const int key : {1, 2, 3}) EXPECT_EQ(single.Put(key), 0);
  EXPECT_FALSE(single.Get(2));
  EXPECT_EQ(single.TryGet(3), 0);
}

}  // namespace
