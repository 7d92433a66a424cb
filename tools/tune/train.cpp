// vorlan-tune train: the epochs of Adam on shuffled batches, each batch's
// gradient summed from one buffer a thread, the progress lines, the
// checkpoint and the net written after each epoch, and the command.
#include "train.h"

#include <algorithm>
#include <barrier>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numeric>

#include "egtb/tablebase_manifest.h"
#include "eval/nnue.h"
#include "eval/nnue_kernels.h"
#include "fit.h"
#include "options.h"

namespace {

// Rounds down: 2 percent of 1000030 records is 20000. The held-out records are the last ones in
// load order, so the order of the data files decides which they are.
size_t held_out_count(size_t records, double holdout) {
  return size_t(double(records) * holdout / 100);
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The net is turned into bytes in memory first, so a failed conversion leaves the file at path
// untouched.
bool export_to(const FloatNet& net, int eval_scale, const std::string& path, std::string* why) {
  std::vector<uint8_t> bytes;
  if (!export_net_bytes(net, eval_scale, bytes, why)) return false;
  return replace_file(path, bytes.data(), bytes.size(), why);
}

}  // namespace

// Both Adam moments start at zero, one entry a weight, and best starts as the untrained net so
// that it is valid before the first epoch ends. The count and digest of the records tie the state
// to its data for a later resume.
TrainState start_training(const TrainSettings& settings, const std::vector<PackedRecord>& records) {
  TrainState state;
  state.settings = settings;
  state.net = initial_net(settings.hidden, settings.seed);
  state.adam.first.assign(state.net.weights.size(), 0.0f);
  state.adam.second.assign(state.net.weights.size(), 0.0f);
  state.best = state.net;
  // The constant keeps the shuffles from starting at the same state value as the seed handed to
  // initial_net.
  state.rng = settings.seed ^ 0x5851f42d4c957f2dull;
  state.data_records = int64_t(records.size());
  state.data_digest = records_digest(records);
  return state;
}

namespace {

// The mean of loss_of(record, sample) over the records [begin, end) that
// unpack, summed a slice a thread.
template <typename Loss>
double mean_over(const std::vector<PackedRecord>& records, size_t begin, size_t end, int threads,
                 const Loss& loss_of) {
  // Returning here also avoids dividing by zero below; a run with nothing held out gets a loss of
  // 0 this way.
  if (end <= begin) return 0;
  // Each thread writes only its own slot, once, so no lock is needed.
  std::vector<double> sums(size_t(std::max(1, threads)), 0.0);
  run_in_parallel(int(end - begin), threads, [&](int from, int to, int t) {
    PositionSample s;
    double sum = 0;
    for (int i = from; i < to; i++) {
      const PackedRecord& r = records[begin + size_t(i)];
      if (unpack_record(r, s)) sum += loss_of(r, s);
    }
    sums[size_t(t)] = sum;
  });
  double total = 0;
  // The slots are added in thread order, whichever thread finished first, so rounding can vary
  // with the thread count but not with timing.
  for (double s : sums) total += s;
  // The divisor is the length of the range, so a record that does not unpack counts as a loss of
  // 0.
  return total / double(end - begin);
}

}  // namespace

double mean_loss(const std::vector<PackedRecord>& records, size_t begin, size_t end,
                 const FloatNet& net, const LossSettings& loss, int threads) {
  return mean_over(records, begin, end, threads, [&](const PackedRecord&, const PositionSample& s) {
    return sample_loss(net, s, loss);
  });
}

// Measures the exported bytes instead of the float net: each board is run through the nnue code
// and the score is compared with the same target as in training. Returns -1, which no real loss
// can be, when the bytes do not load.
double engine_loss(const std::vector<PackedRecord>& records, size_t begin, size_t end,
                   const std::vector<uint8_t>& bytes, const LossSettings& loss, int threads) {
  auto net = std::make_unique<nnue::Net>();
  if (!nnue::load_net(bytes.data(), bytes.size(), *net, nullptr)) return -1;
  return mean_over(
      records, begin, end, threads, [&](const PackedRecord& r, const PositionSample& s) {
        int8_t board[64];
        nnue::Accumulator acc;
        record_board(r, board);
        nnue::refresh_accumulator(*net, board, acc);
        // The side to move's accumulator goes first, so the score is from that side's view.
        const double score = nnue::output_score(*net, acc.side[s.to_move], acc.side[1 - s.to_move]);
        // The score becomes an expected result between 0 and 1: a score of 0 gives 0.5, and with a
        // sigmoid_scale of 1750 a score of 1750 gives about 0.73.
        const double d = 1 / (1 + std::exp(-score / loss.sigmoid_scale)) - sample_target(s, loss);
        return d * d;
      });
}

// Trains from state.epoch up to settings.epochs and changes state in place, so that state can be
// saved after any epoch and continued. A state already at its last epoch returns true without
// training.
bool run_training(const std::vector<PackedRecord>& records, TrainState& state, const TrainRun& run,
                  std::string* why) {
  // The shuffle and the held-out split refer to records by index, so other data would change both
  // without notice.
  if (state.data_records != int64_t(records.size()) ||
      state.data_digest != records_digest(records)) {
    *why = "the data are not the data the checkpoint was trained on";
    return false;
  }
  const TrainSettings& settings = state.settings;
  const size_t held = held_out_count(records.size(), settings.holdout);
  const size_t n_train = records.size() - held;
  if (n_train == 0) {
    *why = "no training positions";
    return false;
  }
  const size_t batch = size_t(settings.batch);
  // Rounds up, so the last batch may be short: 100000 positions in batches of 16384 make 7
  // batches, the last of 1696.
  const size_t batches = (n_train + batch - 1) / batch;
  // At least one thread, and no more than a full batch has positions. In a short last batch some
  // threads may still get an empty slice, which does no harm.
  const int threads = int(std::clamp<size_t>(size_t(std::max(1, run.threads)), 1, batch));
  const size_t params = state.net.weights.size();
  // A full gradient for each thread, so memory grows with the thread count times the number of
  // weights.
  std::vector<std::vector<float>> grads(static_cast<size_t>(threads), std::vector<float>(params));
  std::vector<double> losses(static_cast<size_t>(threads));
  std::vector<uint32_t> order(n_train);

  const auto start = std::chrono::steady_clock::now();
  const int first_epoch = state.epoch;
  // Counts only the epochs this run still has to do, so that a resumed run's time estimate is not
  // thrown off by the epochs before it.
  const double run_positions = double(settings.epochs - first_epoch) * double(n_train);
  double done_positions = 0;
  auto progress = [&](char* text, size_t size) {
    const double elapsed = seconds_since(start);
    // The small floors here and below keep the divisions finite before time has passed or
    // positions are done.
    const double rate = done_positions / std::max(elapsed, 1e-9);
    std::snprintf(text, size, "%.0f positions/s, %.0f s elapsed, about %.0f s in all", rate,
                  elapsed, elapsed + (run_positions - done_positions) / std::max(rate, 1e-9));
  };

  while (state.epoch < settings.epochs) {
    // state.epoch counts finished epochs from 0. With drop_epoch 15, the epochs printed as 1 to 15
    // use the full rate and those from 16 on the reduced one.
    const double lr = settings.lr * (state.epoch >= settings.drop_epoch ? settings.lr_drop : 1);
    // Starting again from the identity makes the shuffle depend on state.rng alone. The order is
    // not part of the state, so a resumed run could not otherwise repeat it.
    std::iota(order.begin(), order.end(), 0u);
    // A Fisher-Yates shuffle. The top 64 bits of the 128-bit product map a 64-bit random number to
    // 0 to i: with i = 9, the number 2^63 gives 5. n_train is at least 1 here, so n_train - 1
    // cannot wrap.
    for (size_t i = n_train - 1; i > 0; i--)
      std::swap(order[i], order[size_t((unsigned __int128)splitmix64(state.rng) * (i + 1) >> 64)]);

    size_t batch_at = 0;
    double epoch_loss = 0;
    // The completion step of the second barrier: it runs once a batch while all the threads wait,
    // so it may change shared counters without a lock. std::barrier requires that it does not
    // throw.
    auto after_step = [&]() noexcept {
      const size_t length = std::min(n_train, (batch_at + 1) * batch) - batch_at * batch;
      for (double l : losses) epoch_loss += l;
      done_positions += double(length);
      state.adam.steps++;
      batch_at++;
      // The last batch is left out, as the epoch line follows it. It is also the only one that can
      // be short, so batch_at * batch is the exact number of positions in the mean printed here.
      if (!run.quiet && run.report_every > 0 && batch_at % size_t(run.report_every) == 0 &&
          batch_at < batches) {
        char text[160];
        progress(text, sizeof text);
        std::printf("epoch %d batch %zu/%zu: training loss %.6f; %s\n", state.epoch + 1, batch_at,
                    batches, epoch_loss / double(batch_at * batch), text);
        std::fflush(stdout);
      }
    };
    // Two meeting points a batch: gathered holds the summing back until every thread's gradient is
    // complete, and stepped holds the next batch back until all the weights are updated.
    std::barrier gathered(threads);
    std::barrier stepped(threads, after_step);
    // The range is ignored and only the thread number t is used. Both barriers expect exactly this
    // many threads, so all the calls must run at the same time; run one after another, the first
    // would wait forever.
    run_in_parallel(threads, threads, [&](int, int, int t) {
      GradientScratch scratch;
      PositionSample s;
      std::vector<float>& grad = grads[size_t(t)];
      for (size_t b = 0; b < batches; b++) {
        const size_t low = b * batch, length = std::min(n_train, low + batch) - low;
        // Needed for each batch: the buffers still hold the last one, and the first holds the sum
        // of them all.
        std::fill(grad.begin(), grad.end(), 0.0f);
        double loss = 0;
        // Makes the summed gradient a mean over the batch, so that a short last batch is on the
        // same scale as a full one.
        const float weight = 1.0f / float(length);
        // The slices meet without gaps or overlap: 10 positions on 4 threads are split at 0, 2, 5,
        // 7 and 10.
        for (size_t k = low + length * size_t(t) / size_t(threads);
             k < low + length * size_t(t + 1) / size_t(threads); k++)
          if (unpack_record(records[order[k]], s))
            loss += add_gradient(state.net, s, settings.loss, weight, grad, scratch);
        losses[size_t(t)] = loss;
        gathered.arrive_and_wait();
        // Each thread sums and applies its own share of the weights.
        const size_t from = params * size_t(t) / size_t(threads);
        // The ranges are disjoint, so the threads write to the first buffer and to the net side by
        // side without a lock.
        const size_t to = params * size_t(t + 1) / size_t(threads);
        float* sum = grads[0].data();
        for (int u = 1; u < threads; u++) {
          const float* part = grads[size_t(u)].data();
          for (size_t i = from; i < to; i++) sum[i] += part[i];
        }
        // steps is raised only in after_step, so all threads pass the same number, and the first
        // update is number 1, as Adam's bias correction needs.
        adam_update(state.net, state.adam, sum, lr, state.adam.steps + 1, from, to);
        stepped.arrive_and_wait();
      }
    });

    const double held_loss =
        mean_loss(records, n_train, records.size(), state.net, settings.loss, threads);
    // Raised before the comparison, so best_epoch counts from 1 and 0 can mean that there is no
    // best epoch yet.
    state.epoch++;
    // With nothing held out each epoch replaces the best, so the latest net wins. Otherwise a tie
    // keeps the earlier epoch.
    if (held == 0 || state.best_epoch == 0 || held_loss < state.best_loss) {
      state.best = state.net;
      state.best_epoch = state.epoch;
      state.best_loss = held_loss;
    }
    if (!run.quiet) {
      // The held-out loss again under the engine's integer evaluation of the
      // rounded net: what the export costs.
      std::vector<uint8_t> bytes;
      const int scale = int(std::lround(settings.loss.eval_scale));
      // For the progress line only: 0 is shown when nothing is held out or the net cannot be
      // exported, and the run goes on.
      const double integer_loss =
          held == 0 || !export_net_bytes(state.net, scale, bytes, why)
              ? 0
              : engine_loss(records, n_train, records.size(), bytes, settings.loss, threads);
      char text[160];
      progress(text, sizeof text);
      std::printf(
          "epoch %d/%d: training loss %.6f, held-out loss %.6f (%.6f exported)%s, rate %g; %s\n",
          state.epoch, settings.epochs, epoch_loss / double(n_train), held_loss, integer_loss,
          state.best_epoch == state.epoch ? " (best)" : "", lr, text);
      std::fflush(stdout);
    }
    // Written once the epoch count, the best net and the generator are all up to date, so a
    // resumed run begins with the next epoch. A failed write ends the run.
    if (!run.checkpoint.empty() && !write_checkpoint(run.checkpoint, state, why)) return false;
    // Exports the best net so far, which need not be the one just trained.
    if (!run.export_path.empty() &&
        !export_to(state.best, int(std::lround(settings.loss.eval_scale)), run.export_path, why))
      return false;
  }
  return true;
}

namespace {

const char kUsage[] =
    "usage: vorlan-tune train [options]\n"
    "  -data PATH        a .vdata file, or a directory of them (repeatable)\n"
    "  -max N            at most N positions in all\n"
    "  -holdout P        the last P percent of the positions held out (default 2)\n"
    "  -hidden H         neurons a side, a multiple of 16 from 16 to 512 (default 256)\n"
    "  -epochs N         epochs (default 20)\n"
    "  -batch N          positions a batch (default 16384)\n"
    "  -lr R             Adam's rate (default 0.001)\n"
    "  -drop-epoch E     the rate times -lr-drop from epoch E on (default: 3/4 of the epochs)\n"
    "  -lr-drop F        (default 0.1)\n"
    "  -lambda L         weight of the game's result in the label (default 0.5)\n"
    "  -K K              the label's sigmoid(score / K), thousandths of a pawn (default 1750)\n"
    "  -eval-scale S     thousandths of a pawn per unit of the net's output (default: K)\n"
    "  -seed S           seed of the first weights and the shuffles (default 1)\n"
    "  -threads N        threads (default: the cores but one)\n"
    "  -report N         a progress line every N batches (default 200)\n"
    "  -checkpoint FILE  written after each epoch\n"
    "  -resume           continue from -checkpoint with its settings (-epochs may extend it)\n"
    "  -export FILE      the quantised net (.vnet) of the epoch with the lowest held-out\n"
    "                    loss so far, written after each epoch\n"
    "  -export-only      write -export from -checkpoint and stop\n"
    "A run depends only on its data, its options and the thread count: a run\n"
    "resumed from a checkpoint ends with the weights of one never stopped.\n";

// Takes a flag without a value out of the arguments; true when it was there.
bool take_flag(int& argc, char** argv, const char* flag) {
  // Starts at 1 to pass over the program name. Only the first occurrence is taken out; the
  // arguments after it move down one place.
  for (int i = 1; i < argc; i++)
    if (!std::strcmp(argv[i], flag)) {
      std::copy(argv + i + 1, argv + argc, argv + i);
      argc--;
      return true;
    }
  return false;
}

}  // namespace

int train_main(int argc, char** argv) {
  // A copy of the pointers, since take_flag shifts them; the caller's argv keeps its order.
  std::vector<char*> args(argv, argv + argc);
  int count = argc;
  // The two flags have no value, so they are taken out before read_options sees the arguments.
  const bool resume = take_flag(count, args.data(), "-resume");
  const bool export_only = take_flag(count, args.data(), "-export-only");
  TrainSettings settings;
  std::vector<std::string> data;
  int64_t max_records = -1;
  // -1 marks an option that was not given, which lets -epochs override a checkpoint only when it
  // was asked for.
  int epochs = -1, drop_epoch = -1;
  double eval_scale = 0;
  TrainRun run;
  run.threads = worker_threads();
  run.report_every = 200;
  if (!read_options(
          count, args.data(),
          {text_list_option("-data", data), integer_option("-max", 1, INT32_MAX, max_records),
           real_option("-holdout", 0, 50, settings.holdout),
           integer_option("-hidden", 16, 512, settings.hidden),
           integer_option("-epochs", 1, 100000, epochs),
           integer_option("-batch", 1, 1 << 24, settings.batch),
           real_option("-lr", 1e-9, 1, settings.lr),
           integer_option("-drop-epoch", 0, 100000, drop_epoch),
           real_option("-lr-drop", 0, 1, settings.lr_drop),
           real_option("-lambda", 0, 1, settings.loss.lambda),
           real_option("-K", 1, 1e6, settings.loss.sigmoid_scale),
           real_option("-eval-scale", 1, 1e6, eval_scale),
           integer_option("-seed", 0, INT64_MAX, settings.seed),
           integer_option("-threads", 1, 1024, run.threads),
           integer_option("-report", 0, INT32_MAX, run.report_every),
           text_option("-checkpoint", run.checkpoint), text_option("-export", run.export_path)}) ||
      settings.hidden % 16 != 0 || ((resume || export_only) && run.checkpoint.empty()) ||
      (export_only && run.export_path.empty()) || (!export_only && data.empty()))
    return refuse_options(kUsage);
  if (epochs > 0) settings.epochs = epochs;
  // Three quarters, rounded up: 20 epochs give 15 and 10 give 8. A single epoch gives 1, so its
  // rate does not drop.
  settings.drop_epoch = drop_epoch >= 0 ? drop_epoch : (3 * settings.epochs + 3) / 4;
  // 0 means not given, as the option accepts nothing below 1.
  settings.loss.eval_scale = eval_scale > 0 ? eval_scale : settings.loss.sigmoid_scale;

  std::string why;
  TrainState state;
  if (resume || export_only) {
    if (!load_checkpoint(run.checkpoint, state, &why)) {
      std::fprintf(stderr, "%s\n", why.c_str());
      return 1;
    }
    // The checkpoint's other settings stand, the drop epoch included: extending 20 epochs to 40
    // leaves the drop where it was.
    if (epochs > 0) state.settings.epochs = epochs;
  }
  // Needs no data: the checkpoint already holds the best net and its scale.
  if (export_only) {
    if (!export_to(state.best, int(std::lround(state.settings.loss.eval_scale)), run.export_path,
                   &why)) {
      std::fprintf(stderr, "%s\n", why.c_str());
      return 1;
    }
    std::printf("exported the net of epoch %d to %s\n", state.best_epoch, run.export_path.c_str());
    return 0;
  }

  std::vector<std::string> files;
  for (const std::string& d : data)
    if (!data_files_of(d, files, &why)) {
      std::fprintf(stderr, "%s\n", why.c_str());
      return 1;
    }
  std::vector<PackedRecord> records;
  DataLoad load;
  const auto start = std::chrono::steady_clock::now();
  // All the files go into one vector with the same limit and totals passed to each call; the order
  // of the files is the order of the records.
  for (const std::string& f : files)
    if (!load_data_file(f, records, max_records, load, &why)) {
      std::fprintf(stderr, "%s\n", why.c_str());
      return 1;
    }
  std::printf("read %" PRId64 " positions from %" PRId64 " files in %.1f s (%" PRId64
              " records refused)\n",
              load.records, load.files, seconds_since(start), load.refused);
  if (load.cut_files)
    std::printf("%" PRId64 " files end in part of a record, left out\n", load.cut_files);
  if (!resume) state = start_training(settings, records);
  // From here on the settings come from the state. On a resume the local settings hold only what
  // the command line said, not what the run uses.
  const TrainSettings& s = state.settings;
  const size_t held = held_out_count(records.size(), s.holdout);
  std::printf(
      "%s at epoch %d of %d: hidden %d, batch %d, rate %g (times %g from epoch %d), lambda %g, "
      "K %g, eval scale %g, %zu positions trained, %zu held out, %d threads\n",
      resume ? "resumed" : "started", state.epoch, s.epochs, s.hidden, s.batch, s.lr, s.lr_drop,
      s.drop_epoch + 1, s.loss.lambda, s.loss.sigmoid_scale, s.loss.eval_scale,
      records.size() - held, held, run.threads);
  // Shows the opening lines at once even when the output goes to a file or a pipe.
  std::fflush(stdout);
  const int first_epoch = state.epoch;
  // run_training exports only after an epoch. When the checkpoint was already at its last one, the
  // epoch has not moved and the best net is written here instead.
  if (!run_training(records, state, run, &why) ||
      (state.epoch == first_epoch && !run.export_path.empty() &&
       !export_to(state.best, int(std::lround(s.loss.eval_scale)), run.export_path, &why))) {
    std::fprintf(stderr, "%s\n", why.c_str());
    return 1;
  }
  if (!run.export_path.empty())
    std::printf("exported the net of epoch %d (held-out loss %.6f) to %s\n", state.best_epoch,
                state.best_loss, run.export_path.c_str());
  return 0;
}
