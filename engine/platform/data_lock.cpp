#include "engine/platform/data_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {

DataLock::Result DataLock::Take(const std::string& dir, std::string* why) {
  Release();
  const std::string path = dir + "/" + kFileName;
  auto fail = [&](const char* what) {
    if (why) *why = std::string(what) + " " + path + ": " + std::strerror(errno);
    return Result::Failed;
  };
  // Close-on-exec: a child process must not keep the folder locked. A lock
  // file already there in a read-only folder still locks: flock needs no
  // write access.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return fail("cannot open the lock file");
  int rc;
  do rc = ::flock(fd, LOCK_EX | LOCK_NB);
  while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const int err = errno;
    ::close(fd);
    errno = err;
    if (err == EWOULDBLOCK) {
      if (why) *why = path + " is held by another process";
      return Result::Busy;
    }
    return fail("cannot lock");
  }
  fd_ = fd;
  return Result::Held;
}

void DataLock::Release() {
  if (fd_ < 0) return;
  ::close(fd_);  // closing the only descriptor drops the lock
  fd_ = -1;
}

}  // namespace eng
