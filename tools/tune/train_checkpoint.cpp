// The checkpoint file of a training run, little-endian throughout:
// "VORLCKP1", version, the settings, the state, the float arrays (weights,
// Adam's first and second moments), the best epoch with its loss and its
// weights, and an FNV-1a checksum of all that comes before it.
#include "train_checkpoint.h"

#include <bit>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "egtb/tablebase_manifest.h"
#include "eval/nnue.h"
#include "platform/file_handle.h"

namespace {

// Turns a training state into one flat run of bytes and back, and moves those bytes to and from a
// file. The fields carry no tags or lengths: writing and reading must go through them in the same
// order, and the array lengths follow from the hidden width alone. A change to the order or the
// set of fields therefore has to be made on both sides, with a new kVersion. Loading reads the
// whole file, parses it into a local state and hands that over once the size and checksum agree.
constexpr char kMagic[] = "VORLCKP1";
constexpr uint32_t kVersion = 1;

// Appends to the caller's vector through a reference, so the vector has to outlive the writer.
struct Writer {
  std::vector<uint8_t>& out;
  void u32(uint32_t v) {
    for (int i = 0; i < 4; i++) out.push_back(uint8_t(v >> (8 * i)));
  }
  void u64(uint64_t v) {
    for (int i = 0; i < 8; i++) out.push_back(uint8_t(v >> (8 * i)));
  }
  // The bit pattern is stored, not a rounded decimal, so a resumed run goes on from exactly the
  // same numbers.
  void real(double v) { u64(std::bit_cast<uint64_t>(v)); }
  void floats(const std::vector<float>& v) {
    for (float f : v) u32(std::bit_cast<uint32_t>(f));
  }
};

// Reads in order; every read past the end fails and sets bad.
struct Reader {
  const std::vector<uint8_t>& in;
  // Stays at or below in.size(), which keeps the unsigned in.size() - at from wrapping. A start
  // offset must respect that too.
  size_t at = 0;
  bool bad = false;
  // Once bad is set it stays set and further reads give 0, so a caller can read a group of fields
  // and test bad once at the end.
  uint64_t bytes(int n) {
    if (bad || in.size() - at < size_t(n)) {
      bad = true;
      return 0;
    }
    uint64_t v = 0;
    for (int i = 0; i < n; i++) v |= uint64_t(in[at + i]) << (8 * i);
    at += size_t(n);
    return v;
  }
  uint32_t u32() { return uint32_t(bytes(4)); }
  uint64_t u64() { return bytes(8); }
  double real() { return std::bit_cast<double>(u64()); }
  void floats(std::vector<float>& v, size_t n) {
    // Dividing the bytes left, rather than multiplying n, cannot overflow, and testing before the
    // resize keeps a short file from causing a large allocation.
    if (bad || (in.size() - at) / 4 < n) {
      bad = true;
      return;
    }
    v.resize(n);
    for (float& f : v) f = std::bit_cast<float>(u32());
  }
};

}  // namespace

std::vector<uint8_t> checkpoint_bytes(const TrainState& state) {
  // Eight characters are copied, without the literal's closing zero.
  std::vector<uint8_t> bytes(kMagic, kMagic + 8);
  Writer w{bytes};
  const TrainSettings& s = state.settings;
  w.u32(kVersion);
  w.u32(uint32_t(s.hidden));
  w.real(s.loss.sigmoid_scale);
  w.real(s.loss.lambda);
  w.real(s.loss.eval_scale);
  w.real(s.lr);
  w.real(s.lr_drop);
  w.u32(uint32_t(s.drop_epoch));
  w.u32(uint32_t(s.batch));
  w.u32(uint32_t(s.epochs));
  w.real(s.holdout);
  w.u64(s.seed);
  w.u32(uint32_t(state.epoch));
  w.u64(state.adam.steps);
  w.u64(state.rng);
  w.u64(uint64_t(state.data_records));
  w.u64(state.data_digest);
  w.floats(state.net.weights);
  w.floats(state.adam.first);
  w.floats(state.adam.second);
  w.u32(uint32_t(state.best_epoch));
  w.real(state.best_loss);
  w.floats(state.best.weights);
  w.u32(nnue::fnv1a(bytes.data(), bytes.size()));
  return bytes;
}

bool read_checkpoint(const std::vector<uint8_t>& bytes, TrainState& state, std::string* why) {
  // Twelve bytes are the magic and the version, the least needed to tell the two refusals apart.
  if (bytes.size() < 12 || std::memcmp(bytes.data(), kMagic, 8) != 0) {
    *why = "not a checkpoint";
    return false;
  }
  Reader r{bytes, 8};
  if (r.u32() != kVersion) {
    *why = "a checkpoint of another version";
    return false;
  }
  TrainState s;
  s.settings.hidden = int(r.u32());
  s.settings.loss.sigmoid_scale = r.real();
  s.settings.loss.lambda = r.real();
  s.settings.loss.eval_scale = r.real();
  s.settings.lr = r.real();
  s.settings.lr_drop = r.real();
  s.settings.drop_epoch = int(r.u32());
  s.settings.batch = int(r.u32());
  s.settings.epochs = int(r.u32());
  s.settings.holdout = r.real();
  s.settings.seed = r.u64();
  s.epoch = int(r.u32());
  s.adam.steps = r.u64();
  s.rng = r.u64();
  s.data_records = int64_t(r.u64());
  s.data_digest = r.u64();
  const int h = s.settings.hidden;
  // The width sizes the four arrays below, so it is checked before net_size uses it; the checksum
  // can only be compared after them.
  if (r.bad || h < 1 || h > nnue::MAX_HIDDEN) {
    *why = "a damaged checkpoint (its header)";
    return false;
  }
  s.net.hidden = h;
  r.floats(s.net.weights, net_size(h));
  r.floats(s.adam.first, net_size(h));
  r.floats(s.adam.second, net_size(h));
  s.best_epoch = int(r.u32());
  s.best_loss = r.real();
  s.best.hidden = h;
  r.floats(s.best.weights, net_size(h));
  // The checksum covers the bytes before itself, so its start is noted before it is read.
  // Comparing r.at with the size also refuses extra bytes at the end.
  const size_t summed = r.at;
  const uint32_t checksum = r.u32();
  if (r.bad || r.at != bytes.size() || checksum != nnue::fnv1a(bytes.data(), summed)) {
    *why = "a damaged checkpoint (its size or checksum)";
    return false;
  }
  // Reached after the last check, so a refused checkpoint leaves the caller's state as it was.
  state = std::move(s);
  return true;
}

bool write_checkpoint(const std::string& path, const TrainState& state, std::string* why) {
  const std::vector<uint8_t> bytes = checkpoint_bytes(state);
  return replace_file(path, bytes.data(), bytes.size(), why);
}

bool load_checkpoint(const std::string& path, TrainState& state, std::string* why) {
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(path, error);
  FileHandle file = open_file(path.c_str(), "rb");
  // On an error file_size returns the largest uintmax_t, which must not become a vector size.
  std::vector<uint8_t> bytes(error ? 0 : size_t(size));
  if (error || !file || std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
    *why = path + ": cannot be read";
    return false;
  }
  if (!read_checkpoint(bytes, state, why)) {
    *why = path + ": " + *why;
    return false;
  }
  return true;
}
