// A training run's settings and where it stands, and its checkpoint file:
// the settings, the epochs done, the RNG, the data's digest, the weights,
// Adam's moments and the best epoch's weights, with a checksum.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "train_net.h"

// What decides a run's result (besides the data and the thread count).
struct TrainSettings {
  int hidden = 256;
  LossSettings loss;
  double lr = 0.001;
  double lr_drop = 0.1;  // the rate's factor from drop_epoch on
  int drop_epoch = 0;    // epochs counted from 0
  int batch = 16384;
  int epochs = 20;
  double holdout = 2;  // percent of the records, the last ones
  uint64_t seed = 1;
};

// Where a run stands after its last whole epoch.
struct TrainState {
  TrainSettings settings;
  FloatNet net;
  AdamMoments adam;
  int epoch = 0;  // epochs done
  // The net of the epoch with the lowest held-out loss (the last epoch's
  // when nothing is held out): the one exported.
  FloatNet best;
  int best_epoch = 0;
  double best_loss = 0;
  uint64_t rng = 0;
  int64_t data_records = 0;
  uint64_t data_digest = 0;
};

std::vector<uint8_t> checkpoint_bytes(const TrainState& state);
// False, with the reason, when the bytes are no whole checkpoint.
bool read_checkpoint(const std::vector<uint8_t>& bytes, TrainState& state, std::string* why);
// Writes the checkpoint through a temporary file renamed over path.
bool write_checkpoint(const std::string& path, const TrainState& state, std::string* why);
bool load_checkpoint(const std::string& path, TrainState& state, std::string* why);
