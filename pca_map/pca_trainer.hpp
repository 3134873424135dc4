#pragma once

#include "pca_map/pca_model.hpp"

namespace som {

// Trains the map in place: `steps` online steps (none when steps <= 0), each drawing column
// std::rand() % N (the caller seeds the generator), then divides Pi by its sum.
// Before the first step the samples are checked (CheckTrainingSamples: kNoSamples, kBadSamples).
// Throws som::Error (kNoWinner) when a step finds no winning grid position.
void TrainPcaMap(PcaMapView& map, int32 steps);

}  // namespace som
