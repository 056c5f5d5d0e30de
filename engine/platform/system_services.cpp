#include "engine/platform/system_services.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/context.h"

namespace eng {

namespace {
// Call it straight after the failed call, before another one can change errno.
std::string ErrnoText(const std::string& what) { return what + ": " + std::strerror(errno); }

bool Fail(std::string* why, const std::string& reason) {
  if (why) *why = reason;
  return false;
}

std::string DescribeLink(const std::string& path) {
  char target[4096];
  // readlink adds no terminating zero, so the length it returns bounds the string.
  const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
  const std::string to = n >= 0 ? std::string(target, static_cast<size_t>(n)) : std::string("?");
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return "it is a symbolic link to '" + to + "', which points at nothing";
  return "it is a symbolic link to '" + to + "', and links are not followed";
}

// Every missing directory along `dir`, as mkdir -p does. Failures are left
// to the file operations that follow, which say why.
void MakeDirectories(const std::string& dir) {
  // For "/a/b" the search from 1 skips the root slash and makes "/a"; then find returns npos,
  // substr takes the whole path and the loop ends.
  for (size_t at = dir.find('/', 1);; at = dir.find('/', at + 1)) {
    ::mkdir(dir.substr(0, at).c_str(), 0777);
    if (at == std::string::npos) return;
  }
}
}  // namespace

// One write per line, so lines of two writers never interleave.
void StderrLog::Write(const std::string& line) { std::fputs((line + '\n').c_str(), stderr); }

std::string DirStorage::DataDir() {
  // The choice is made once and kept; missing directories are made again on each call.
  if (dir_.empty()) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (xdg && *xdg)
      dir_ = std::string(xdg) + "/gavel";
    else
      dir_ = std::string(home && *home ? home : ".") + "/.local/share/gavel";
  }
  MakeDirectories(dir_);
  return dir_;
}

Storage::ReadResult DirStorage::ReadAll(const std::string& path, std::string& bytes, uint64_t maxBytes,
                                        std::string* why) {
  auto cannot = [&](const std::string& reason) {
    if (why) *why = reason;
    return ReadResult::CannotRead;
  };
  struct stat st;
  // lstat looks at the link itself, so a link is reported below instead of its target being read.
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return ReadResult::Missing;
    return cannot(ErrnoText("its status cannot be read"));
  }
  if (S_ISLNK(st.st_mode)) return cannot(DescribeLink(path));
  if (!S_ISREG(st.st_mode)) return cannot("it is not a regular file");
  // Its size is all we need to read to know it is too large.
  if (static_cast<uint64_t>(st.st_size) > maxBytes) return ReadResult::TooLarge;
  // No following a link swapped in since, and no blocking on a special file.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return cannot(ErrnoText("it cannot be opened"));
  bytes.clear();
  char buf[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const std::string reason = ErrnoText("it cannot be read");
      ::close(fd);
      return cannot(reason);
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<size_t>(n));
    // The file may have grown since lstat, so the limit is checked on what was really read.
    if (bytes.size() > maxBytes) {
      ::close(fd);
      return ReadResult::TooLarge;
    }
  }
  ::close(fd);
  return ReadResult::Ok;
}

bool DirStorage::WriteAtomic(const std::string& path, const std::string& bytes, std::string* why) {
  const std::string tmp = path + ".tmp";
  bool created = false;
  auto fail = [&](const std::string& reason, int fd) {
    if (fd >= 0) ::close(fd);
    // Only a file this call created is removed.
    if (created) ::unlink(tmp.c_str());
    return Fail(why, reason);
  };
  // A crash can leave a temporary file behind; anything else at that path
  // (an empty directory, a link) is cleared too, but never a directory's
  // contents.
  struct stat st;
  if (::lstat(tmp.c_str(), &st) == 0) {
    const bool dir = S_ISDIR(st.st_mode);
    if ((dir ? ::rmdir(tmp.c_str()) : ::unlink(tmp.c_str())) != 0)
      return fail(ErrnoText("cannot clear the stale temporary " + std::string(dir ? "directory " : "file ") + tmp),
                  -1);
    LogL("Storage: cleared a stale temporary ", dir ? "directory " : "file ", tmp);
  }
  // O_EXCL makes this fail if something has appeared at the path since it was cleared.
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return fail(ErrnoText("cannot create the temporary file"), -1);
  created = true;
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(ErrnoText("cannot write the temporary file"), fd);
    }
    // write may take fewer bytes than asked: of 10 bytes, 4 written leaves done at 4, and the next
    // round offers the other 6.
    done += static_cast<size_t>(n);
  }
  // The data must reach the disk before the rename, or a crash could leave the new name on
  // incomplete content.
  if (::fsync(fd) != 0) return fail(ErrnoText("cannot flush the temporary file"), fd);
  if (::close(fd) != 0) return fail(ErrnoText("cannot close the temporary file"), -1);
  if (std::rename(tmp.c_str(), path.c_str()) != 0) return fail(ErrnoText("cannot replace the save file"), -1);
  // Make the rename itself durable where the platform lets us.
  const size_t slash = path.rfind('/');
  // "a/b.sav" gives "a", "/b.sav" gives "/" and a bare "b.sav" gives ".".
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

bool DirStorage::Exists(const std::string& path) {
  struct stat st;
  // A link that points at nothing still counts as existing.
  return ::lstat(path.c_str(), &st) == 0;
}

bool DirStorage::Rename(const std::string& from, const std::string& to, std::string* why) {
  if (std::rename(from.c_str(), to.c_str()) == 0) return true;
  return Fail(why, std::strerror(errno));
}

bool DirStorage::Remove(const std::string& path, std::string* why) {
  // rmdir takes only an empty directory, so one with contents stays.
  if (::unlink(path.c_str()) == 0 || ::rmdir(path.c_str()) == 0) return true;
  return Fail(why, std::strerror(errno));
}

void LoggingAnalytics::Init() { LogLine("Analytics: initialised (offline build, nothing is sent)"); }

void LoggingSocial::Init(std::function<void()> onInitialized) {
  initialized_ = true;
  LogLine("Social: initialised (offline build, nothing is sent)");
  // Runs before Init returns, with initialized_ already set.
  if (onInitialized) onInitialized();
}

void LoggingSocial::ActivateApp() { LogLine("Social: app activation event"); }

}  // namespace eng
