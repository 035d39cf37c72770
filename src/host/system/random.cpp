/*
 * Draws from one process-wide Mersenne Twister, which starts from a random seed until Seed or
 * RestoreState puts it in a known state.
 */
#include "host/system/random.h"

#include <cmath>
#include <random>

#include "base/global.h"

namespace Host::Random {
namespace {

struct Generator {
  std::mt19937 engine{std::random_device{}()};
};

int Between(int lowest, int highest) {
  return std::uniform_int_distribution(lowest, highest)(Tessaroc::Global<Generator>().engine);
}

}  // namespace

void Seed(uint32_t seed) { Tessaroc::Global<Generator>().engine.seed(seed); }

std::any SaveState() { return Tessaroc::Global<Generator>(); }

void RestoreState(const std::any& state) { Tessaroc::Global<Generator>() = std::any_cast<const Generator&>(state); }

int Range(int from, int to) {
  if (from == to) return from;
  // The distribution includes both ends, so the excluded one is moved by 1: (0, 3) draws 0 to 2,
  // and (3, 0) draws 1 to 3.
  return from < to ? Between(from, to - 1) : Between(to + 1, from);
}

float Range(float from, float to) {
  // A float holds every whole number up to 2^24 exactly, so no two steps merge.
  constexpr int kSteps = 1 << 24;
  return std::lerp(from, to, static_cast<float>(Between(0, kSteps)) / kSteps);
}

}  // namespace Host::Random
