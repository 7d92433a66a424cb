// Loading an evaluation net: the evalfile command and the UCI option
// EvalFile. A good file changes the modern style's scores; a missing, short,
// damaged or foreign file is refused with the file and the reason, and the
// net in use stays.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "e2e_runner.h"

namespace {

// A net file laid out as docs/nnue.md says, hidden size 16, every weight
// 0 and b2 24480: every accumulator is 0, so every position scores
// 24480 * eval_scale / (255 * 64) for the side to move, 1500 with
// eval_scale 1000.
std::string constant_net(uint32_t eval_scale = 1000) {
  const int h = 16;
  std::string f(64 + 2 * (768 * h + 3 * h) + 4, '\0');
  auto put = [&f](size_t at, uint32_t v) {
    for (int i = 0; i < 4; i++) f[at + i] = char(v >> (8 * i));
  };
  f.replace(0, 8, "VORLNET1");
  const uint32_t header[] = {1, 768, uint32_t(h), 255, 64, eval_scale};
  for (int i = 0; i < 6; i++) put(8 + 4 * i, header[i]);
  put(f.size() - 4, 24480);
  uint32_t sum = 2166136261u;
  for (size_t i = 64; i < f.size(); i++) sum = (sum ^ uint8_t(f[i])) * 16777619u;
  put(32, sum);
  return f;
}

RunSetup with_nets(const std::string& input) {
  RunSetup setup;
  setup.make_dirs = {"log"};
  std::string damaged = constant_net();
  damaged[100] = 1;  // a weight changed, the checksum not
  std::string wide = constant_net();
  wide[17] = 4;  // hidden size 16 + 1024
  setup.files = {{"good.vnet", constant_net()}, {"doubled.vnet", constant_net(2000)},
                 {"damaged.vnet", damaged},     {"short.vnet", constant_net().substr(0, 1000)},
                 {"wide.vnet", wide},           {"text.vnet", std::string(6 * 17, 'x')}};
  setup.input = input;
  return setup;
}

// What evalfile says of the program's own net (the embedded default, or none).
std::string default_net_line() {
  RunResult r;
  run_vorlan(with_nets("evalfile\nquit\n"), r);
  const std::string prompt = "White(1): ";
  const size_t at = r.output.find(prompt);
  if (at == std::string::npos) return "(no prompt)";
  const size_t begin = at + prompt.size();
  return r.output.substr(begin, r.output.find('\n', begin) - begin);
}

TEST(EvalFile, ConsoleCommandLoadsAndRefuses) {
  const std::string own = default_net_line();
  EXPECT_NE(own.find("evaluation net"), std::string::npos) << own;
  RunResult r;
  run_vorlan(with_nets("evalfile good.vnet\n"
                       "score\n"
                       "evalfile missing.vnet\n"
                       "evalfile damaged.vnet\n"
                       "evalfile short.vnet\n"
                       "evalfile wide.vnet\n"
                       "evalfile text.vnet\n"
                       "evalfile\n"
                       "score\n"
                       "evalfile doubled.vnet\n"
                       "score\n"
                       "evalfile <default>\n"
                       "score\n"
                       "quit\n"),
             r);
  ASSERT_EQ(r.status, 0) << r.errors;
  EXPECT_EQ(
      find_in_order(r.output,
                    {"evaluation net good.vnet in use (16 hidden neurons a side).\n",
                     "net evaluation......................   1.500\n",
                     "total evaluation....................   1.500\n",
                     "evaluation net missing.vnet refused: cannot be opened (No such file or "
                     "directory); the net in use stays.\n",
                     "evaluation net damaged.vnet refused: checksum mismatch (damaged file); the "
                     "net in use stays.\n",
                     "evaluation net short.vnet refused: short: 1000 bytes, the header says "
                     "24740; the net in use stays.\n",
                     "evaluation net wide.vnet refused: hidden size 1040 is not a multiple of 16 "
                     "from 16 to 512; the net in use stays.\n",
                     "evaluation net text.vnet refused: not a net file; the net in use stays.\n",
                     "evaluation net good.vnet in use (16 hidden neurons a side).\n",
                     "total evaluation....................   1.500\n",
                     "total evaluation....................   3.000\n", own + "\n",
                     "total evaluation...................."}),
      "");
}

// The classic style never evaluates with the net.
TEST(EvalFile, ClassicStyleKeepsItsEvaluation) {
  RunResult r;
  run_vorlan(with_nets("style classic\nevalfile good.vnet\nscore\nquit\n"), r);
  ASSERT_EQ(r.status, 0) << r.errors;
  EXPECT_EQ(find_in_order(r.output, {"evaluation net good.vnet in use", "material evaluation",
                                     "piece evaluation"}),
            "");
  EXPECT_EQ(r.output.find("net evaluation..."), std::string::npos) << r.output;
}

// Every position scores 1.5 pawns for its side to move: after any first
// move the opponent stands at +1.5, so a search of one ply says -150.
TEST(EvalFile, UciOptionLoadsAndRefuses) {
  WorkSetup setup = with_nets("");
  setup.args = {"uci"};
  LiveEngine engine(setup);
  ASSERT_TRUE(engine.started()) << engine.start_error();
  ASSERT_TRUE(engine.send("uci"));
  ASSERT_TRUE(shows(engine, "option name EvalFile type string default <default>\n"));
  ASSERT_TRUE(shows(engine, "uciok\n"));
  ASSERT_TRUE(engine.send("setoption name EvalFile value good.vnet"));
  ASSERT_TRUE(
      shows(engine, "info string evaluation net good.vnet in use (16 hidden neurons a side).\n"));
  ASSERT_TRUE(engine.send("setoption name EvalFile value damaged.vnet"));
  ASSERT_TRUE(shows(engine,
                    "info string evaluation net damaged.vnet refused: checksum mismatch (damaged "
                    "file); the net in use stays.\n"));
  ASSERT_TRUE(engine.send("position startpos"));
  ASSERT_TRUE(engine.send("go depth 1"));
  EXPECT_TRUE(shows(engine, "info depth 1 score cp -150 "));
  EXPECT_TRUE(shows(engine, "bestmove "));
  // An empty value or <default>: the program's own net again.
  const std::string own = "info string " + default_net_line() + "\n";
  ASSERT_TRUE(engine.send("setoption name EvalFile value"));
  EXPECT_TRUE(shows(engine, own));
  ASSERT_TRUE(engine.send("setoption name EvalFile value good.vnet"));
  ASSERT_TRUE(engine.send("setoption name EvalFile value <default>"));
  EXPECT_TRUE(shows(engine, own));
  ASSERT_TRUE(engine.send("quit"));
  EXPECT_TRUE(engine.wait_exit().exited_with(0)) << engine.output();
}

}  // namespace
