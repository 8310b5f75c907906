/*
 * Keeps one image of bytes in one file, replaced as a whole so that a reader finds the old image
 * or the new one. Write follows links to the real file, fills and flushes a temporary file beside
 * it, renames that over it and flushes the folder. Read follows the same links, clears temporary
 * files left by ended processes, then checks type and size while loading. KeepAside moves the
 * stored file to a time-stamped name. All three refuse to work without a directory.
 */
#include "engine/storage/FileStorageBackend.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace Engine {
namespace {

// Write puts the process id right after this marker and RemoveStaleTempFiles parses it from there,
// so the two must change together.
constexpr std::string_view kTempMarker = ".tmp-";
constexpr std::string_view kCorruptMarker = ".corrupt-";
// A preferences image is small; anything this big is not ours and is not read into memory.
constexpr off_t kLargestImage = 64 * 1024 * 1024;

// strerror may reuse its buffer, so the text is copied at once.
std::string ErrnoText(int error) {
  return std::strerror(error);
}

std::string ErrorText(std::string_view what, const std::string& path, int error) {
  return std::string(what) + " " + path + ": " + ErrnoText(error);
}

// The root keeps its slash; "/a//" becomes "/a".
std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// mkdir -p; the leaf is private to the user, the parents are ordinary.
bool MakeDirectories(const std::string& directory, std::string* error) {
  if (IsDirectory(directory)) return true;
  // Starts at 1 to skip the slash of an absolute path. For "/a/b/c" the loop makes "/a" and
  // "/a/b", and the leaf follows below with its own mode.
  for (size_t slash = directory.find('/', 1); slash != std::string::npos;
       slash = directory.find('/', slash + 1)) {
    std::string parent = directory.substr(0, slash);
    if (::mkdir(parent.c_str(), 0755) != 0 && errno != EEXIST) {
      *error = ErrorText("cannot create directory", parent, errno);
      return false;
    }
  }
  if (::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) {
    *error = ErrorText("cannot create directory", directory, errno);
    return false;
  }
  // EEXIST was accepted above, also when another process made the directory first, but the
  // existing entry may be a plain file.
  if (!IsDirectory(directory)) {
    *error = "cannot create directory " + directory + ": " + ErrnoText(ENOTDIR);
    return false;
  }
  return true;
}

// A write may take just part of the bytes, so the loop goes on with the rest. On failure errno is
// left for the caller to report.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// Makes a rename in the directory durable. Some file systems cannot sync a directory; that is not a
// failure of the write.
bool SyncDirectory(const std::string& directory, std::string* error) {
  int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    if (error) *error = ErrorText("cannot open directory", directory, errno);
    return false;
  }
  bool ok = ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
  // Saved before close, which may change errno.
  int syncError = errno;
  ::close(fd);
  if (!ok && error) *error = ErrorText("cannot flush directory", directory, syncError);
  return ok;
}

// Looks at the entry itself, so a dangling link counts as existing. Failures other than ENOENT
// count too: KeepAside must not rename onto a name it could not check.
bool Exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 || errno != ENOENT;
}

// "x" gives ".", "/x" gives "/" and "/a/x" gives "/a".
std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Where the image really lives: the path itself, or the end of the chain of symbolic links it starts
// (which need not exist yet). Saving there, rather than renaming over the link, keeps the link.
bool ResolveLinks(const std::string& path, std::string* resolved, std::string* error) {
  // A chain of 40 links still resolves, because the loop also inspects what the fortieth leads to.
  // A longer chain or a cycle ends in the ELOOP error.
  constexpr int kMostLinks = 40;
  std::string current = path;
  for (int hops = 0; hops <= kMostLinks; ++hops) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0) {
      if (errno != ENOENT) {
        *error = ErrorText("cannot inspect", current, errno);
        return false;
      }
      *resolved = current;
      return true;
    }
    if (!S_ISLNK(info.st_mode)) {
      *resolved = current;
      return true;
    }
    char target[PATH_MAX];
    ssize_t length = ::readlink(current.c_str(), target, sizeof target);
    if (length < 0) {
      *error = ErrorText("cannot read the link", current, errno);
      return false;
    }
    // readlink cuts a long target silently, so a completely filled buffer has to be treated as too
    // long.
    if (static_cast<size_t>(length) >= sizeof target || length == 0) {
      *error = "cannot follow the link " + current + ": its target is empty or too long";
      return false;
    }
    std::string next(target, static_cast<size_t>(length));
    // A relative target counts from the link's own folder, not the working directory: "/a/x"
    // linking to "../b/x" becomes "/a/../b/x".
    current = next[0] == '/' ? next : FolderOf(current) + "/" + next;
  }
  *error = "cannot follow " + path + ": " + ErrnoText(ELOOP);
  return false;
}

}  // namespace

FileStorageBackend::FileStorageBackend() : FileStorageBackend(DefaultDirectory()) {}

// An empty directory is kept empty and means there is nowhere to store.
FileStorageBackend::FileStorageBackend(std::string directory)
    : _directory(directory.empty() ? std::string() : WithoutTrailingSlashes(std::move(directory))),
      _clock([] { return std::time(nullptr); }) {}

std::string FileStorageBackend::Path() const {
  if (_directory.empty()) return std::string(kFileName);
  return (_directory == "/" ? "" : _directory) + "/" + std::string(kFileName);
}

// The first usable value wins. An empty one counts as unset, and a relative xdgDataHome is
// skipped, while dataDir is taken as given. With none usable the result is empty, which Read,
// Write and KeepAside report as an error.
std::string FileStorageBackend::DirectoryFor(const char* dataDir, const char* xdgDataHome, const char* home) {
  if (dataDir && *dataDir) return WithoutTrailingSlashes(dataDir);
  if (xdgDataHome && xdgDataHome[0] == '/') {
    std::string base = WithoutTrailingSlashes(xdgDataHome);
    return (base == "/" ? "" : base) + "/brakkor";
  }
  if (home && *home) {
    std::string base = WithoutTrailingSlashes(home);
    return (base == "/" ? "" : base) + "/.local/share/brakkor";
  }
  return {};
}

std::string FileStorageBackend::DefaultDirectory() {
  return DirectoryFor(std::getenv("BRAKKOR_DATA_DIR"), std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

// Best effort: a folder that cannot be opened or a file that cannot be removed does not stop the
// read.
void FileStorageBackend::RemoveStaleTempFiles(const std::string& file) const {
  const std::string folder = FolderOf(file);
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const std::string prefix = NameOf(file) + std::string(kTempMarker);
  const pid_t self = ::getpid();
  while (const dirent* entry = ::readdir(dir)) {
    std::string_view name = entry->d_name;
    if (name.substr(0, prefix.size()) != prefix) continue;
    std::string_view rest = name.substr(prefix.size());
    pid_t pid = 0;
    // Parsing stops at the first character that is not a digit, so "4242-7" yields 4242.
    auto parsed = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
    // kill takes 0 and negative numbers as process groups, so such names are skipped. Signal 0
    // sends nothing and just tests for the process; an error other than ESRCH does not prove it
    // gone, so its file stays.
    if (parsed.ec != std::errc() || pid <= 0) continue;
    // Our own writes finish before anything reads, so a temp named after us is from an earlier process
    // that had our pid. A temp of a live process is its write in flight.
    bool stale = pid == self || (::kill(pid, 0) != 0 && errno == ESRCH);
    if (stale) ::unlink((folder + "/" + std::string(name)).c_str());
  }
  ::closedir(dir);
}

StorageBackend::ReadResult FileStorageBackend::Read() {
  if (_directory.empty()) {
    return ReadResult::Error("no data directory: BRAKKOR_DATA_DIR, XDG_DATA_HOME and HOME are all unset");
  }
  const std::string path = Path();
  std::string file;
  std::string reason;
  if (!ResolveLinks(path, &file, &reason)) return ReadResult::Error(reason);
  // Given the resolved file, because Write puts its temporary files beside the link's target.
  RemoveStaleTempFiles(file);
  // The type is checked before anything is opened: opening a FIFO or a device can block, or do worse.
  struct stat info {};
  if (::lstat(file.c_str(), &info) != 0) {
    // A missing file is a result of its own, so a first start can be told from a store that cannot
    // be read.
    if (errno == ENOENT) return ReadResult::NothingStored();
    return ReadResult::Error(ErrorText("cannot inspect", file, errno));
  }
  if (!S_ISREG(info.st_mode)) return ReadResult::Error(file + " is not a regular file");
  // Non-blocking and not following links, in case the file was swapped since the check.
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return ReadResult::Error(ErrorText("cannot open", file, errno));
  // Asks the open descriptor, so type and size belong to the file that is actually read.
  if (::fstat(fd, &info) != 0) {
    int error = errno;
    ::close(fd);
    return ReadResult::Error(ErrorText("cannot inspect", file, error));
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    return ReadResult::Error(file + " is not a regular file");
  }
  if (info.st_size > kLargestImage) {
    ::close(fd);
    return ReadResult::Error(path + " is larger than 64 MiB");
  }
  std::string image;
  char buffer[16384];
  for (;;) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      int error = errno;
      ::close(fd);
      return ReadResult::Error(ErrorText("cannot read", path, error));
    }
    if (got == 0) break;
    image.append(buffer, static_cast<size_t>(got));
    // The file may grow after the size check, so the limit is applied to the bytes received as
    // well.
    if (image.size() > static_cast<size_t>(kLargestImage)) {
      ::close(fd);
      return ReadResult::Error(path + " is larger than 64 MiB");
    }
  }
  ::close(fd);
  return ReadResult::Found(std::move(image));
}

bool FileStorageBackend::Write(std::string_view image, std::string* error) {
  std::string reason;
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  if (_directory.empty()) {
    return fail("no data directory: BRAKKOR_DATA_DIR, XDG_DATA_HOME and HOME are all unset");
  }
  // Creates the store's own directory. The folder a link leads to must exist already, or creating
  // the temporary file fails.
  if (!MakeDirectories(_directory, &reason)) return fail(reason);

  // A linked store is saved where the link leads, so the link survives; the temp file goes next to the
  // target, since a rename only replaces atomically within one file system.
  std::string path;
  if (!ResolveLinks(Path(), &path, &reason)) return fail(reason);
  const std::string folder = FolderOf(path);

  // pid plus a counter: unique among processes sharing the directory and among writes of this one.
  static unsigned sequence = 0;
  std::string temp;
  int fd = -1;
  // O_EXCL refuses a name that is taken, so no existing file is overwritten. Just that case is
  // worth another number; other errors end the loop at once.
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = path + std::string(kTempMarker) + std::to_string(::getpid()) + "-" + std::to_string(++sequence);
    // The rename carries this mode over to the stored file, whatever mode the old one had.
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return fail(ErrorText("cannot create", temp, errno));

  // The error number arrives by value, so close and unlink cannot overwrite the one being
  // reported.
  auto abandon = [&](std::string_view what, int errorNumber) {
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    return fail(ErrorText(what, temp, errorNumber));
  };
  if (!WriteAll(fd, image)) return abandon("cannot write", errno);
  // Must come before the rename. Otherwise a power loss could leave the final name on a file whose
  // bytes never reached the disk.
  if (::fsync(fd) != 0) return abandon("cannot flush", errno);
  int closed = ::close(fd);
  // Cleared even if close failed, so abandon does not close the number again; it may already
  // belong to another open file.
  fd = -1;
  if (closed != 0) return abandon("cannot close", errno);
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    int renameError = errno;
    ::unlink(temp.c_str());
    return fail("cannot replace " + path + ": " + ErrnoText(renameError));
  }
  // The new image is already in place here, so a failure means that the rename may not survive a
  // power loss, not that the old image is still there.
  if (!SyncDirectory(folder, &reason)) return fail(reason);
  return true;
}

// Renames Path() itself without following links: for a linked store the link moves and the file it
// leads to stays where it is. Both output pointers may be null.
bool FileStorageBackend::KeepAside(std::string* keptAs, std::string* error) {
  auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  if (_directory.empty()) return fail("no data directory");
  const std::string path = Path();
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return fail(ErrorText("cannot inspect", path, errno));

  std::time_t now = _clock ? _clock() : std::time(nullptr);
  std::tm utc{};
  char stamp[32] = "unknown-time";
  // If the conversion to UTC fails, the initial text remains as the stamp.
  if (::gmtime_r(&now, &utc)) std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  const std::string base = path + std::string(kCorruptMarker) + stamp;
  for (int n = 1; n <= 1000; ++n) {
    // The first try has no suffix and the second gets "-2", so files set aside within the same
    // second keep separate names.
    std::string candidate = n == 1 ? base : base + "-" + std::to_string(n);
    // rename would silently replace an existing file, so a taken name is passed over first.
    if (Exists(candidate)) continue;
    if (::rename(path.c_str(), candidate.c_str()) != 0) {
      return fail("cannot rename " + path + " to " + candidate + ": " + ErrnoText(errno));
    }
    // The file has already moved, so a failed flush is not reported.
    SyncDirectory(_directory, nullptr);
    if (keptAs) *keptAs = candidate;
    return true;
  }
  return fail("every name " + base + "-N up to 1000 is taken");
}

}  // namespace Engine
