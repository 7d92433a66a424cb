// The embedding of a file at build time (cmake/embed_file.cmake, which
// brings data/nets/default.vnet into the program), and the default net it
// gives the program.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "eval/nnue.h"
#include "eval/nnue_active.h"
#include "support/clean_state.h"

extern const unsigned char embed_sample[];
extern const size_t embed_sample_size;
extern const unsigned char embed_missing[];
extern const size_t embed_missing_size;

namespace {

using NnueEmbed = CleanState;

TEST_F(NnueEmbed, ArrayHoldsTheFileBytes) {
  std::ifstream in(std::string(VORLAN_TEST_DATA) + "/embed_sample.bin", std::ios::binary);
  const std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  // 0 to 255, then six edge bytes seven times.
  ASSERT_EQ(file.size(), 298u);
  ASSERT_EQ(embed_sample_size, file.size());
  EXPECT_EQ(std::vector<unsigned char>(embed_sample, embed_sample + embed_sample_size), file);
  EXPECT_EQ(embed_missing_size, 0u);
}

// The program's default: the embedded net in use when the build has one
// (it must load), none otherwise.
TEST_F(NnueEmbed, DefaultNetIsTheEmbeddedOne) {
  if (nnue::embedded_net_size() == 0) {
    EXPECT_EQ(nnue::active_net(), nullptr);
    EXPECT_EQ(nnue::active_net_source(), "");
    return;
  }
  auto net = std::make_unique<nnue::Net>();
  std::string why;
  EXPECT_TRUE(nnue::load_net(nnue::embedded_net_bytes(), nnue::embedded_net_size(), *net, &why))
      << why;
  ASSERT_NE(nnue::active_net(), nullptr);
  EXPECT_EQ(nnue::active_net_source(), nnue::DEFAULT_NET_NAME);
}

}  // namespace
