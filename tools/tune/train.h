// vorlan-tune train: fits the float network to the `.vdata` positions by
// Adam on all cores, reports its progress, checkpoints after each epoch,
// resumes from a checkpoint and exports the quantised net.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "train_checkpoint.h"
#include "train_data.h"
#include "train_net.h"

// A fresh run: its net drawn from the seed, its moments zero.
TrainState start_training(const TrainSettings& settings, const std::vector<PackedRecord>& records);

// How a run reports and keeps what it has.
struct TrainRun {
  int threads = 1;
  int report_every = 0;     // batches between progress lines within an epoch; 0 none
  std::string checkpoint;   // written after each epoch when not empty
  std::string export_path;  // the best net so far after each epoch, when not empty
  bool quiet = false;       // no progress lines
};

// Trains from state up to state.settings.epochs on the records (the last
// holdout percent held out). False, with the reason, when the records are
// not the ones the state was started on or a file cannot be written.
bool run_training(const std::vector<PackedRecord>& records, TrainState& state, const TrainRun& run,
                  std::string* why);

// Mean loss of the records [begin, end) under the float net.
double mean_loss(const std::vector<PackedRecord>& records, size_t begin, size_t end,
                 const FloatNet& net, const LossSettings& loss, int threads);

// Mean loss of the records [begin, end) under the engine's integer
// evaluation of the net file bytes; negative when the engine refuses them.
double engine_loss(const std::vector<PackedRecord>& records, size_t begin, size_t end,
                   const std::vector<uint8_t>& bytes, const LossSettings& loss, int threads);

// vorlan-tune train [options]: see the usage it prints.
int train_main(int argc, char** argv);
