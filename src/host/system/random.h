#pragma once

#include <any>
#include <cstdint>

/// Random numbers for play, never for secrets.
namespace Host::Random {

void Seed(uint32_t seed);

/// For drawing from a seed without anyone else noticing.
std::any SaveState();
void RestoreState(const std::any& state);

/// From `from` inclusive to `to` exclusive, in either direction; `from` when they are equal.
int Range(int from, int to);

/// Both ends inclusive.
float Range(float from, float to);

}  // namespace Host::Random
