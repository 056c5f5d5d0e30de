// The desktop's data folder: asked for it, the storage makes every missing
// folder along the way (a fresh machine has no ~/.local/share yet).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/system_services.h"

namespace fs = std::filesystem;

namespace {

// Both tests point a DirStorage below a scratch folder named after the process id, ask for
// DataDir, then try WriteAtomic. Scratch clears that folder before as well as after, so leftovers
// from an earlier process with the same id cannot pass for folders the storage made.
struct Scratch {
  std::string path = fs::temp_directory_path() / ("gavel-dirs-" + std::to_string(::getpid()));
  Scratch() { fs::remove_all(path); }
  ~Scratch() { fs::remove_all(path); }
};

TEST(DirStorage, DataDirMakesEveryMissingFolderAlongTheWay) {
  Scratch s;
  // The repeated path covers folders that already exist; the doubled and trailing slashes must
  // come back from DataDir unchanged.
  for (const std::string& dir : {s.path + "/a/b/c", s.path + "/a/b/c", s.path + "/d//e/", s.path + "/f"}) {
    eng::DirStorage storage(dir);
    EXPECT_EQ(storage.DataDir(), dir);
    EXPECT_TRUE(fs::is_directory(dir)) << dir;
    std::string why;
    EXPECT_TRUE(storage.WriteAtomic(dir + "/save.gd", "bytes", &why)) << dir << ": " << why;
  }
}

TEST(DirStorage, AFileInTheWayMakesWritesFailWithAReason) {
  Scratch s;
  fs::create_directories(s.path);
  std::ofstream(s.path + "/file") << "in the way";
  eng::DirStorage storage(s.path + "/file/data");
  // DataDir still answers with the path; the failure shows only at the write.
  EXPECT_EQ(storage.DataDir(), s.path + "/file/data");
  std::string why;
  EXPECT_FALSE(storage.WriteAtomic(s.path + "/file/data/save.gd", "bytes", &why));
  EXPECT_FALSE(why.empty());
}

}  // namespace
