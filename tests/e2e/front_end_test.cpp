// The engine behind a graphical front end, a chess server and the auto232
// link: the second protocol's handshake, the server lines at each level, the
// thinking lines, the opponent's name and the lists of known opponents.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "e2e_runner.h"

namespace {

// Runs the engine on the given input lines in a fresh directory.
void run_lines(const std::vector<std::string>& lines, RunResult& result) {
  RunSetup setup;
  setup.make_dirs = {"log"};
  for (const std::string& line : lines) setup.input += line + "\n";
  setup.input += "quit\n";
  setup.timeout_seconds = 30;
  run_vorlan(setup, result);
}

// For a front end or a server, input is read during the search too: the
// lines go to a live engine, and "quit" follows only once the output shows
// last_fragment. Returns all standard output.
std::string run_live(const std::vector<std::string>& lines, const std::string& last_fragment) {
  WorkSetup setup;
  setup.make_dirs = {"log"};
  LiveEngine engine(setup);
  if (!engine.started()) return "not started: " + engine.start_error();
  for (const std::string& line : lines) engine.send(line);
  const WaitResult wait = engine.wait_for(last_fragment);
  engine.send("quit");
  engine.wait_exit();
  return wait.found() ? engine.output() : wait.describe();
}

TEST(FrontEnd, SecondProtocolHandshakeAndPing) {
  RunResult result;
  run_lines({"xboard", "protover 2", "ping 7", "accepted ping", "rejected analyze", "computer",
             "result 1-0 {White mates}", "ping 8"},
            result);
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(
      find_in_order(result.output, {"\nfeature ping=1 setboard=1 ", " myname=\"Vorlan 1.0\"\n",
                                    "feature done=1\n", "pong 7\n", "pong 8\n"}),
      "");
  // The feature line starts a line of its own, after the prompt that
  // "xboard" was typed at; a word the front end sends is never taken for a
  // refused move.
  EXPECT_EQ(result.output.find("llegal move"), std::string::npos) << result.output;
}

TEST(FrontEnd, ThinkingLinesForTheFrontEnd) {
  const std::string output = run_live({"xboard", "post", "noise 0", "sd 4", "go"}, "1. ... ");
  // depth, score in hundredths of a pawn, time in hundredths of a second,
  // nodes and the line, one per new best move and iteration.
  const std::regex post_line("\t [1-4]  [ -]{0,4}-?[0-9]+ [ ]*[0-9]+ [ ]*[0-9]+ +[a-hNBRQKO].*\n");
  EXPECT_TRUE(std::regex_search(output, post_line)) << output;
  EXPECT_EQ(find_in_order(output, {"\t 1  ", "\t 4  ", "1. ... "}), "") << output;
}

TEST(ChessServer, KibitzAndWhisperLevels) {
  struct Case {
    std::vector<std::string> lines;
    std::vector<std::string> shown;  // the last one is the end-of-search summary
    std::vector<std::string> hidden;
  };
  const Case cases[] = {
      // Level 5 kibitzes the iterations of more than 5000 nodes and the end
      // of the search.
      {{"ics", "kibitz 5"}, {"*kibitz d6-> ", "*kibitz d6; ", "*kibitz pv: "}, {"whisper"}},
      // Level 2 only the summary at the end.
      {{"ics", "kibitz 2"}, {"*kibitz d6; "}, {"*kibitz d6->", "*kibitz pv:"}},
      // Whispers go to a channel as tells, with the title when there is one.
      {{"ics", "whisper 2", "channel 5 vorlanfans"},
       {"*tell 5 (vorlanfans)  d6; "},
       {"kibitz", "whisper"}},
      {{"ics", "whisper 2", "channel 5"}, {"*tell 5 d6; "}, {"kibitz", "(vorlanfans)"}},
      {{"ics", "whisper 2"}, {"*whisper d6; "}, {"kibitz", "tell "}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = c.lines;
    // The node counts of the designed search decide which iterations show.
    lines.insert(lines.end(), {"style classic", "sd 6", "go"});
    const std::string output = run_live(lines, c.shown.back());
    EXPECT_EQ(find_in_order(output, c.shown), "") << c.lines[1] << "\n" << output;
    for (const std::string& hidden : c.hidden)
      EXPECT_EQ(output.find(hidden), std::string::npos) << hidden << "\n" << output;
  }
}

TEST(ChessServer, MovesAndAnnouncementsInTheServersForm) {
  const std::string output =
      run_live({"ics", "setboard 5r1k/6pp/7N/8/8/1Q6/8/6K1 w", "sd 5", "go"}, "*Qg8+\n");
  // Qg8+ mates in two; the server sees the move with its "*" prefix.
  EXPECT_EQ(find_in_order(output, {"*Qg8+\n"}), "") << output;
}

TEST(Opponents, NameAndTheLists) {
  RunResult result;
  run_lines({"name Zed", "list GM +zed", "name Zed", "list GM +zed", "list GM -zed", "list GM -zed",
             "list IM +Fish", "list C +botbot", "name BotBot", "list AK clear", "list AK",
             "list GM zed", "list XX +zed", "rating 2400 2200"},
            result);
  EXPECT_EQ(find_in_order(result.output,
                          {"Vorlan 1.0 vs Zed\n", "zed added to GM list.\n", "Vorlan 1.0 vs Zed\n",
                           "playing a GM!\n", "Warning: zed is already in GM list.\n",
                           "zed removed from GM list.\n", "Fish added to IM list.\n",
                           "botbot added to computer list.\n", "Vorlan 1.0 vs BotBot\n",
                           "playing a computer!\n", "auto kibitz list:\n",
                           "error, name must be preceeded by +/- flag.\n"}),
            "")
      << result.output;
  // The first name was no known one; an absent name removes nothing quietly.
  const size_t first = result.output.find("Vorlan 1.0 vs Zed\n");
  EXPECT_NE(result.output.substr(first, 40).find("zed added"), std::string::npos);
  EXPECT_EQ(result.output.find("zed removed from GM list.\n",
                               result.output.find("zed removed from GM list.\n") + 1),
            std::string::npos);
  EXPECT_NE(read_work_file(result, "log/001.log").find("Vorlan's rating: 2400.\n"),
            std::string::npos);
}

TEST(Opponents, AFullListTakesNoMore) {
  std::vector<std::string> lines;
  // The built-in list holds 20 names; 80 more fill it.
  for (int i = 0; i < 80; i++) lines.push_back("list GM +player" + std::to_string(i));
  lines.push_back("list GM +oneover");
  lines.push_back("list GM");
  RunResult result;
  run_lines(lines, result);
  EXPECT_EQ(find_in_order(result.output,
                          {"player79 added to GM list.\n",
                           "ERROR!  GM list is full at 100 entries\n", "GM List:\n", "player79\n"}),
            "")
      << result.output;
  EXPECT_EQ(result.output.find("oneover added"), std::string::npos);
  EXPECT_EQ(result.output.find("oneover\n"), std::string::npos);
}

TEST(Auto232, LinkEchoesBothSidesToItsDevice) {
  RunResult result;
  run_lines({"delay 0", "auto232 link.txt", "sd 1", "setboard 7k/8/5K2/8/8/8/8/R7 w", "Ra7",
             "auto232", "Ra8"},
            result);
  EXPECT_EQ(find_in_order(result.output, {"auto232 delay value set to 0 ms.\n", "auto232 enabled\n",
                                          "auto232 disabled\n"}),
            "")
      << result.output;
  // Ra7 forces Kg8, the only legal reply; Ra8+ was played with the link shut.
  EXPECT_EQ(read_work_file(result, "link.txt"), " a1-a7\n\t h8-g8\n");
}

TEST(Auto232, CoordinateMovesOverTheLinkPromoteToAQueen) {
  RunResult result;
  run_lines({"delay 0", "auto232 link.txt", "sd 1", "setboard 7k/4P3/8/8/8/8/8/K7 w", "e7e8n",
             "auto232", "setboard 7k/4P3/8/8/8/8/8/K7 w", "e7e8"},
            result);
  // Over the link the letter is not read: e7e8n makes a queen, which checks
  // the king on h8. With the link shut, e7e8 names no promotion and no move.
  const std::string link = read_work_file(result, "link.txt");
  EXPECT_EQ(link.substr(0, 14), " e7-e8/Q\n\t h8-") << link;
  EXPECT_EQ(
      find_in_order(result.output, {"auto232 enabled\n", "auto232 disabled\n", "illegal move.\n"}),
      "")
      << result.output;
}

TEST(Auto232, DeviceThatCannotBeOpenedIsSaid) {
  RunResult result;
  run_lines({"auto232 no/such/dir/link", "sd 1", "e4"}, result);
  EXPECT_EQ(
      find_in_order(result.output, {"auto232: unable to open link device [no/such/dir/link].\n"}),
      "");
  EXPECT_EQ(result.output.find("auto232 enabled"), std::string::npos);
}

}  // namespace

namespace {

TEST(Console, AlarmRingsBeforeTheEnginesMove) {
  RunResult result;
  // Ra7 leaves Black the one move Kg8, Ra8+ then the one move Kh7.
  run_lines({"alarm on", "sd 1", "setboard 7k/8/5K2/8/8/8/8/R7 w", "Ra7", "alarm off", "Ra8+"},
            result);
  EXPECT_EQ(find_in_order(result.output, {"\aBlack(1): Kg8 ", "Black(2): Kh7 "}), "")
      << result.output;
  EXPECT_EQ(result.output.find("\aBlack(2)"), std::string::npos) << result.output;
}

}  // namespace
