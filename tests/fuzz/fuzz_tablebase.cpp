// A tablebase file of any content, probed as KQK (listed with its checksum)
// and KRPK (of any size, unlisted) in a few positions with either side to
// move: a short or damaged file is "not found" or gives a value, and is
// never read out of bounds.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/position.h"
#include "egtb/epd_kit.h"
#include "egtb/probe.h"
#include "egtb/tablebase_manifest.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_start();
  fuzz_reset();
  tb_path = "TB";
  // KQK files of their full size, the input repeated, and listed with their
  // checksums, so that the probe reads them; KRPK files of the input alone.
  std::vector<uint8_t> full(size ? 40960 : 0);
  for (size_t i = 0; i < full.size(); i++) full[i] = data[i % size];
  std::string error;
  std::remove("TB/checksums");
  for (const char* name : {"KQK.tbw", "KQK.tbb"}) {
    fuzz_write_file((std::string("TB/") + name).c_str(), full.data(), full.size());
    record_tablebase_checksum("TB", name, full.size(), fnv1a_64(full.data(), full.size()), &error);
  }
  for (const char* name : {"TB/KRPK.tbw", "TB/KRPK.tbb"}) fuzz_write_file(name, data, size);
  init_tablebases();
  const char* const positions[] = {"8/8/8/4k3/8/8/8/QK6 w",    "8/8/8/4k3/8/8/8/QK6 b",
                                   "k7/8/8/8/8/8/8/6qK w",     "8/8/8/3k4/8/1P6/8/R3K3 w",
                                   "8/8/8/3k4/8/1P6/8/R3K3 b", "8/1p6/8/8/3K4/8/8/r3k3 b"};
  for (const char* fen : positions) {
    const int wtm = fuzz_set_up(fen);
    position.position_status[1] = position.position_status[0];
    int value = 0;
    probe_tablebase(position, wtm, &value);
  }
  close_tablebases();
  return 0;
}
