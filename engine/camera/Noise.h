#pragma once
// Smooth 2D gradient (Perlin-style) noise, deterministic and allocation-free: value in [0, 1], 0.5 on
// every integer lattice point, varying smoothly between. Camera shake samples it along a moving tick.
namespace engine::noise {

float Perlin(float x, float y);

}  // namespace engine::noise
