// Crash consistency of the save file: a child process saves over and over,
// telling the parent after each save that returned; the parent kills it with
// SIGKILL at a random moment and checks that the file still loads, untouched
// by repairs, and holds at least the last acknowledged progress.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <random>

#include "game/data_manager.h"
#include "game/save_data.h"
#include "support/game_driver.h"

namespace {

// The record after `n` acknowledged saves: every field that changes moves
// together, so a file mixing two saves would show.
void Progress(SaveData& d, int64_t n) {
  d.gold = n;
  d.secondsPlayedGame = static_cast<int32_t>(n);
  d.currentLevel = static_cast<int32_t>(n % 6);
  d.grades[static_cast<size_t>(n % 6)] = std::string(1, "ABCDF"[n % 5]);
}

bool Consistent(const SaveData& d) {
  if (d.grades.size() != static_cast<size_t>(kGradeSlots)) return false;
  if (d.secondsPlayedGame != d.gold || d.currentLevel != d.gold % 6) return false;
  return d.gold == 0 || d.grades[static_cast<size_t>(d.gold % 6)] == std::string(1, "ABCDF"[d.gold % 5]);
}

[[noreturn]] void SaveForever(GameDriver& g, int64_t from, int ackFd) {
  for (int64_t n = from;; ++n) {
    Progress(g.save(), n);
    if (!DataManager::Save()) _exit(3);
    if (write(ackFd, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) _exit(4);
  }
}

TEST(SaveCrash, AKilledSaveAlwaysLeavesALoadableFileWithTheAcknowledgedProgress) {
  constexpr int kTrials = 300;
  GameDriver g;
  g.Frame();  // start-up: the first save
  std::mt19937 rng(20240601);
  int64_t progress = 0;
  int midSave = 0;  // trials that left a temporary behind: killed inside a save
  for (int trial = 0; trial < kTrials; ++trial) {
    SCOPED_TRACE(trial);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      SaveForever(g, progress + 1, fds[1]);
    }
    close(fds[1]);
    // A random number of acknowledged saves, then a random moment.
    int64_t lastAck = progress, n = 0;
    for (int want = static_cast<int>(rng() % 4); want > 0 && read(fds[0], &n, sizeof n) == sizeof n; --want)
      lastAck = n;
    usleep(static_cast<useconds_t>(rng() % 1500));
    kill(pid, SIGKILL);
    while (read(fds[0], &n, sizeof n) == sizeof n) lastAck = n;
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child stopped by itself: " << status;

    midSave += std::filesystem::exists(g.savePath() + ".tmp");
    SaveData onDisk;
    bool repaired = true;
    std::string why;
    ASSERT_EQ(DataManager::ReadFile(g.savePath(), onDisk, &why, &repaired), DataManager::ReadResult::Ok) << why;
    EXPECT_FALSE(repaired);
    EXPECT_TRUE(Consistent(onDisk)) << SaveDataToJson(onDisk);
    // The save after the last acknowledgement may have landed too.
    EXPECT_GE(onDisk.gold, lastAck);
    EXPECT_LE(onDisk.gold, lastAck + 1);
    progress = onDisk.gold;
    g.save() = onDisk;
  }
  RecordProperty("trials_killed_inside_a_save", midSave);

  // The next start takes the file as it is: no repairs, nothing set aside.
  GameDriver next(g.t().dataDir());
  next.Frame();
  EXPECT_EQ(next.save().gold, progress);
  EXPECT_FALSE(next.t().log().Contains("DataManager: save file"));
  EXPECT_FALSE(std::filesystem::exists(g.savePath() + ".bad"));
  EXPECT_FALSE(std::filesystem::exists(g.savePath() + ".tmp"));
}

}  // namespace
