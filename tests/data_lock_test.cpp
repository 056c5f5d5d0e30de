// The data folder's lock: another process cannot take a held folder, a
// released or dead holder frees it, and the front ends act on it (gavel-sim
// refuses to play on a held folder, the desktop game plays without saving).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/platform/data_lock.h"
#include "game/data_manager.h"
#include "support/test_app.h"

namespace fs = std::filesystem;
using eng::DataLock;

namespace {

struct TempDir {
  std::string path = test::MakeTempDir();
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

// What Take answers in a child process. The child ends at once without
// releasing anything, as a crash would.
DataLock::Result TakeInChild(const std::string& dir) {
  const pid_t pid = fork();
  if (pid == 0) {
    DataLock lock;
    _exit(static_cast<int>(lock.Take(dir)));
  }
  int status = 0;
  EXPECT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status));
  return static_cast<DataLock::Result>(WEXITSTATUS(status));
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(DataLock, OneProcessAtATimeHoldsAFolder) {
  TempDir dir;
  EXPECT_EQ(TakeInChild(dir.path), DataLock::Result::Held) << "a child that died holding it left it free";

  DataLock lock;
  std::string why;
  ASSERT_EQ(lock.Take(dir.path, &why), DataLock::Result::Held) << why;
  EXPECT_TRUE(lock.held());
  EXPECT_TRUE(fs::exists(dir.path + "/" + DataLock::kFileName));
  EXPECT_EQ(TakeInChild(dir.path), DataLock::Result::Busy);

  TempDir other;
  EXPECT_EQ(TakeInChild(other.path), DataLock::Result::Held) << "only that folder is held";

  lock.Release();
  EXPECT_FALSE(lock.held());
  EXPECT_EQ(TakeInChild(dir.path), DataLock::Result::Held);
}

TEST(DataLock, AFolderThatCannotHoldALockFileSaysWhy) {
  TempDir dir;
  DataLock lock;
  std::string why;
  EXPECT_EQ(lock.Take(dir.path + "/missing", &why), DataLock::Result::Failed);
  EXPECT_FALSE(lock.held());
  EXPECT_NE(why.find(dir.path + "/missing/" + DataLock::kFileName), std::string::npos) << why;
}

#ifdef GAVEL_SIM_BIN
// Each front end run on a folder another process holds: gavel-sim refuses to
// play, the desktop game (here its screenshot mode, which plays and saves like
// the window) plays on without saving. Neither writes into the folder; once
// it is free, both save there.
TEST(DataLock, TheFrontEndsLeaveAHeldFolderAlone) {
  struct Row {
    const char* what;
    std::string command;  // then the data folder; OUT stands for a scratch folder
    int heldExit;
    const char* heldSays;
  };
  std::vector<Row> rows = {
      {"gavel-sim", std::string(GAVEL_SIM_BIN) + " --seconds 1", 3, "another copy of Gavel is using"},
#ifdef GAVEL_BIN
      // Mesa keeps allocations past exit that LeakSanitizer cannot attribute.
      {"gavel --screenshot", "ASAN_OPTIONS=detect_leaks=0 LP_NUM_THREADS=0 " + std::string(GAVEL_BIN) +
       " --at 0.5 --screenshot OUT/shot.png", 0, "playing without saving"},
#endif
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TempDir dir, out;
    const std::string save = DataManager::FilePath(dir.path);
    const std::string err = out.path + "/stderr";
    std::string run = row.command + " --data-dir " + dir.path + " 2>" + err;
    if (const size_t at = run.find("OUT"); at != std::string::npos) run.replace(at, 3, out.path);
    {
      DataLock lock;
      ASSERT_EQ(lock.Take(dir.path), DataLock::Result::Held);
      const int status = std::system(run.c_str());
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), row.heldExit) << ReadAll(err);
      EXPECT_NE(ReadAll(err).find(row.heldSays), std::string::npos) << ReadAll(err);
      EXPECT_NE(ReadAll(err).find(dir.path), std::string::npos) << "names the folder: " << ReadAll(err);
      EXPECT_FALSE(fs::exists(save)) << "the held folder was written to";
    }
    const int status = std::system(run.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << ReadAll(err);
    EXPECT_TRUE(fs::exists(save)) << ReadAll(err);
  }
}
#endif
