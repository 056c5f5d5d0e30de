// Command-line values are taken strictly: the parsing helpers on their own,
// then the built gavel and gavel-sim, run with bad flags, must say what is
// wrong, exit 2 and write nothing; a screenshot that cannot be written says
// why and does not claim success.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/cli_args.h"
#include "support/test_app.h"

// POSIX leaves it to the program to declare this; RunBinary copies the environment from it.
extern char** environ;

namespace {

TEST(CliArgs, NumbersAreTakenWholeFiniteAndInRange) {
  const struct {
    const char* text;
    bool ok;
    double value;
  } cases[] = {
      {"12", true, 12.0},   {"0.5", true, 0.5},   {"1e2", true, 100.0}, {"0", true, 0.0},
      {"3600", true, 3600}, {"abc", false, 0},    {"nan", false, 0},    {"NaN", false, 0},
      {"inf", false, 0},    {"-inf", false, 0},   {"infinity", false, 0}, {"5s", false, 0},
      {"", false, 0},       {" 5", false, 0},     {"5 ", false, 0},     {"+5", false, 0},
      {"-1", false, 0},     {"3600.5", false, 0}, {"1e400", false, 0},  {"0x10", false, 0},
  };
  for (const auto& c : cases) {
    // -7 lies outside the accepted 0 to 3600, so it shows whether a refused text still wrote to
    // the output. Both ends of the range count as inside: "3600" passes and "3600.5" does not,
    // while "1e400" is too large for a double.
    double v = -7.0;
    EXPECT_EQ(cli::ParseNumber(c.text, 0.0, 3600.0, &v), c.ok) << "'" << c.text << "'";
    EXPECT_EQ(v, c.ok ? c.value : -7.0) << "'" << c.text << "'";
  }
}

TEST(CliArgs, WholeNumbersAreDigitsOnlyAndInRange) {
  const struct {
    const char* text;
    bool ok;
    uint64_t value;
  } cases[] = {
      {"0", true, 0},         {"42", true, 42},      {"007", true, 7},   {"4294967295", true, 4294967295u},
      {"4294967296", false, 0}, {"-5", false, 0},    {"+5", false, 0},   {"abc", false, 0},
      {"", false, 0},         {"1.5", false, 0},     {"1e3", false, 0},  {" 7", false, 0},
      {"7 ", false, 0},       {"0x10", false, 0},    {"99999999999999999999999", false, 0},
  };
  for (const auto& c : cases) {
    // 99 is no row's value, so it must survive each refusal. UINT32_MAX itself passes and one more
    // is refused; the 23-digit row would not fit 64 bits either. Leading zeros stay decimal: "007"
    // gives 7.
    uint64_t v = 99;
    EXPECT_EQ(cli::ParseWhole(c.text, 0, UINT32_MAX, &v), c.ok) << "'" << c.text << "'";
    EXPECT_EQ(v, c.ok ? c.value : 99u) << "'" << c.text << "'";
  }
}

TEST(CliArgs, SizesAreTwoWholeNumbersJoinedByAnX) {
  const struct {
    const char* text;
    bool ok;
    int w, h;
  } cases[] = {
      {"390x844", true, 390, 844}, {"16x8192", true, 16, 8192}, {"390x844junk", false, 0, 0},
      {"390x", false, 0, 0},       {"x844", false, 0, 0},       {"390X844", false, 0, 0},
      {"390x844x2", false, 0, 0},  {"15x844", false, 0, 0},     {"390x8193", false, 0, 0},
      {"-390x844", false, 0, 0},   {"390 x 844", false, 0, 0},  {"", false, 0, 0},
  };
  for (const auto& c : cases) {
    // Neither output may change on a refusal, even when one half is good: "390x" must not leave
    // 390 in w. The limits hold for each side, so 16 and 8192 pass while 15 and 8193 fail.
    int w = -1, h = -1;
    EXPECT_EQ(cli::ParseSize(c.text, 16, 8192, &w, &h), c.ok) << "'" << c.text << "'";
    EXPECT_EQ(w, c.ok ? c.w : -1) << "'" << c.text << "'";
    EXPECT_EQ(h, c.ok ? c.h : -1) << "'" << c.text << "'";
  }
}

// Counted in 10 ms sleeps, so the true wait is somewhat longer than this.
constexpr int kRunLimitMs = 60'000;

struct Ran {
  // Stays -1 too when the binary could not be started or died from a signal, so a crash cannot
  // pass for an expected exit code.
  int exitCode = -1;  // also when killed after kRunLimitMs
  std::string err;  // stdout and stderr
};

// Runs a built binary with no display (a window cannot open) and its own
// XDG data folder (a window game would not touch the real save).
Ran RunBinary(const std::string& bin, const std::vector<std::string>& args, const std::string& scratch) {
  const bool game = bin != GAVEL_SIM_BIN;
  std::vector<std::string> set = {"XDG_DATA_HOME=" + scratch + "/xdg", "LP_NUM_THREADS=0"};
  // Mesa's drivers keep allocations past exit that LeakSanitizer cannot
  // attribute (as for the render tests).
  if (game) set.push_back("ASAN_OPTIONS=detect_leaks=0");
  // The overrides go in first, and the loop then adds the inherited variables that they do not
  // replace, so no name appears twice on their account.
  std::vector<std::string> env = set;
  for (char** e = environ; *e; ++e) {
    // The name keeps its '=', so "DISPLAY=" does not match a longer name that starts the same way.
    // An entry without '=' gives an empty name, which is a prefix of every override, and is
    // therefore dropped.
    const std::string kv = *e, name = kv.substr(0, kv.find('=') + 1);
    bool keep = name != "DISPLAY=" && name != "WAYLAND_DISPLAY=";
    for (const std::string& s : set) keep = keep && s.rfind(name, 0) != 0;
    if (keep) env.push_back(kv);
  }
  // Both arrays hold pointers into env, bin and args, so those strings must stay unchanged until
  // the spawn has returned. The first argument is the binary's own path, and each array ends in a
  // null pointer.
  std::vector<char*> envp, argv{const_cast<char*>(bin.c_str())};
  for (auto& kv : env) envp.push_back(kv.data());
  envp.push_back(nullptr);
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  const std::string out = scratch + "/output.txt";
  posix_spawn_file_actions_t io;
  posix_spawn_file_actions_init(&io);
  posix_spawn_file_actions_addopen(&io, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Must follow the open: stderr becomes a copy of the new stdout, and the two share one file
  // position, so neither overwrites the other's text.
  posix_spawn_file_actions_adddup2(&io, 1, 2);
  Ran r;
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, bin.c_str(), &io, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&io);
  // posix_spawn returns its error instead of setting errno. There is no child to wait for here, so
  // the result keeps -1 and empty output.
  if (spawned != 0) return r;
  // A binary that takes a bad value for a huge one would play for ever.
  int status = 0;
  pid_t done = 0;
  // With WNOHANG, waitpid gives 0 while the child still runs, so this polls up to 6000 times
  // before giving up.
  for (int waited = 0; (done = waitpid(pid, &status, WNOHANG)) == 0 && waited < kRunLimitMs; waited += 10)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (done == 0) {
    kill(pid, SIGKILL);
    // Collects the killed child, so no zombie remains and nothing is still writing when the output
    // is read below.
    waitpid(pid, &status, 0);
  } else if (done == pid && WIFEXITED(status)) {
    r.exitCode = WEXITSTATUS(status);
  }
  std::ifstream f(out);
  std::stringstream s;
  s << f.rdbuf();
  r.err = s.str();
  // Leaves the scratch folder holding just what the test and the program put there.
  std::filesystem::remove(out);
  return r;
}

// A temporary folder that lives as long as the test body; the destructor also runs when a failed
// ASSERT returns early.
struct Scratch {
  std::string dir = test::MakeTempDir();
  ~Scratch() { std::filesystem::remove_all(dir); }
};

TEST(CliArgs, TheSimRefusesBadValuesWithExitTwoAndWritesNothing) {
  Scratch s;
  // A folder of its own below the scratch one, because RunBinary puts output.txt in the scratch
  // folder and that would spoil the check for emptiness.
  const std::string dir = s.dir + "/data";
  std::filesystem::create_directory(dir);
  const struct {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"--data-dir", ""}, "--data-dir needs a directory"},
      {{"--data-dir", dir, "--seed", "abc"}, "--seed needs"},
      {{"--data-dir", dir, "--seed", "-5"}, "--seed needs"},
      {{"--data-dir", dir, "--seed", "0x10"}, "--seed needs"},
      {{"--data-dir", dir, "--seconds", "nan"}, "--seconds needs"},
      {{"--data-dir", dir, "--seconds", "inf"}, "--seconds needs"},
      {{"--data-dir", dir, "--seconds", "5s"}, "--seconds needs"},
      {{"--data-dir", dir, "--fps", "60fps"}, "--fps needs"},
      {{"--data-dir", dir, "--days", "1.5", "--verdicts", "LRRLR"}, "--days needs"},
  };
  // The folder is shared by the rows and not cleared between them, so a file written by one row
  // fails the later ones too; the first failure is the one to look at.
  for (const auto& c : cases) {
    const Ran r = RunBinary(GAVEL_SIM_BIN, c.args, s.dir);
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_TRUE(std::filesystem::is_empty(dir)) << "nothing is saved after " << r.err;
  }
  // The counterpart to the refusals: it shows that this folder does get written to when the values
  // are good, so its emptiness above means something.
  const Ran good = RunBinary(GAVEL_SIM_BIN, {"--data-dir", dir, "--seconds", "0.5", "--seed", "7"}, s.dir);
  EXPECT_EQ(good.exitCode, 0) << good.err;
  EXPECT_FALSE(std::filesystem::is_empty(dir)) << "a good run saves";
}

#ifdef GAVEL_BIN
TEST(CliArgs, TheGameRefusesBadValuesAndFlagsOfTheOtherModeWithExitTwo) {
  Scratch s;
  // Stays absent through all the rows, which is why one name can serve them all.
  const std::string png = s.dir + "/shot.png";
  const struct {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"--screenshot", png, "--at", "abc"}, "--at 'abc'"},
      {{"--screenshot", png, "--at", "nan"}, "--at 'nan'"},
      {{"--screenshot", png, "--at", "inf"}, "--at 'inf'"},
      {{"--screenshot", png, "--at", "5s"}, "--at '5s'"},
      {{"--screenshot", png, "--at", "-1"}, "--at '-1'"},
      {{"--screenshot", png, "--at", "1e9"}, "--at '1e9'"},
      {{"--screenshot", png, "--size", "390x844junk"}, "--size '390x844junk'"},
      {{"--screenshot", png, "--seed", "abc"}, "--seed 'abc'"},
      {{"--screenshot", png, "--seed", "-5"}, "--seed '-5'"},
      {{"--screenshot", png, "--verdicts", "LRX"}, "--verdicts 'LRX'"},
      {{"--screenshot", ""}, "--screenshot ''"},
      {{"--screenshot", png, "--data-dir", ""}, "--data-dir ''"},
      {{"--data-dir", ""}, "--data-dir ''"},
      {{"--at", "5"}, "--at goes with --screenshot"},
      {{"--verdicts", "LRRLR"}, "--verdicts goes with --screenshot"},
      {{"--size", "390x844"}, "--size goes with --screenshot"},
      {{"--seed", "3"}, "--seed goes with --screenshot"},
      {{"--screenshot", png, "--quit-after", "5"}, "--quit-after is for the window"},
      {{"--quit-after", "soon"}, "--quit-after 'soon'"},
  };
  for (const auto& c : cases) {
    const Ran r = RunBinary(GAVEL_BIN, c.args, s.dir);
    EXPECT_EQ(r.exitCode, 2) << r.err;
    // The expected text quotes the flag with its value, or names the mode it belongs to, so an
    // exit code of 2 for some other reason does not pass.
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(png)) << r.err;
    // RunBinary points XDG_DATA_HOME here, so a save made without --data-dir would create this
    // folder.
    EXPECT_FALSE(std::filesystem::exists(s.dir + "/xdg")) << "no save after " << r.err;
  }
}

TEST(CliArgs, AScreenshotThatCannotBeWrittenSaysWhyAndClaimsNothing) {
  Scratch s;
  const std::string folder = s.dir + "/already-a-folder.png";
  // The name ends in .png like a proper target, so what is refused is the folder and not the name.
  std::filesystem::create_directory(folder);
  // The PNG is written beside its name and then renamed (png.cpp): a folder
  // in the way of that file makes the write itself fail, after the play.
  std::filesystem::create_directories(s.dir + "/blocked.png.tmp");
  const struct {
    std::string out;
    const char* says;
  } cases[] = {
      {s.dir + "/missing/shot.png", "there is no folder"},
      {folder, "it is a folder"},
      {s.dir + "/blocked.png", "not written"},
  };
  for (const auto& c : cases) {
    const Ran r = RunBinary(GAVEL_BIN, {"--screenshot", c.out, "--at", "0.5"}, s.dir);
    // The flags are well formed here and the output is what fails, hence 1 and not the 2 of a bad
    // value.
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    // This text belongs to the success message, as the good run below confirms, so its absence
    // means that no success was claimed.
    EXPECT_EQ(r.err.find(" at 0.50 s"), std::string::npos) << r.err;
  }
  // Runs with every screenshot option used in this test file except --data-dir, and must both
  // write the picture and report the moment it shows.
  const Ran good = RunBinary(GAVEL_BIN, {"--screenshot", s.dir + "/shot.png", "--at", "0.5", "--size", "195x422",
                                   "--seed", "7", "--verdicts", "LRRLR"},
                       s.dir);
  EXPECT_EQ(good.exitCode, 0) << good.err;
  EXPECT_NE(good.err.find(" at 0.50 s"), std::string::npos) << good.err;
  EXPECT_TRUE(std::filesystem::exists(s.dir + "/shot.png"));
}
#endif

}  // namespace
