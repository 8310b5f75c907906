/*
 * Appends records to a text file, one per line, while holding the file under a byte cap. Append
 * flattens the record, makes the folder and compares the current size plus the new line with the
 * cap; if they don't fit, Trim rewrites the file with its newest whole lines before Write adds the
 * record at the end. A record takes at most half the cap and Trim keeps at most half, so the two
 * together fit. Errors travel up as text to Append, which hands them to Failed for logging.
 */
#include "engine/storage/JsonLinesFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/log/Debug.h"

namespace Engine {
namespace {

std::string JsonLinesErrorText(std::string_view what, const std::string& path, int error) {
  return std::string(what) + " " + path + ": " + std::strerror(error);
}

// mkdir -p of the file's folder; the leaf is private to the user, as the store's folder is.
bool MakeParent(const std::string& path, std::string* error) {
  const size_t slash = path.rfind('/');
  // With no slash, or only the root's, the file sits in the current directory or in /, and there
  // is nothing to make.
  if (slash == std::string::npos || slash == 0) return true;
  const std::string folder = path.substr(0, slash);
  struct stat info {};
  if (::stat(folder.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return true;
    *error = JsonLinesErrorText("cannot create directory", folder, ENOTDIR);
    return false;
  }
  // The search starts at 1 to skip the root slash. For /a/b/c/log this loop makes /a and /a/b, and
  // the call after it makes /a/b/c. EEXIST is no error: the folder was there before, or another
  // process has just made it.
  for (size_t next = folder.find('/', 1); next != std::string::npos; next = folder.find('/', next + 1)) {
    const std::string parent = folder.substr(0, next);
    if (::mkdir(parent.c_str(), 0755) != 0 && errno != EEXIST) {
      *error = JsonLinesErrorText("cannot create directory", parent, errno);
      return false;
    }
  }
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    *error = JsonLinesErrorText("cannot create directory", folder, errno);
    return false;
  }
  return true;
}

// write may take only part of the text: if 60 of 100 bytes go out, the loop sends the other 40. An
// interrupted call is repeated with nothing removed. On false, errno holds the reason.
bool JsonLinesWriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// Opens an existing regular file only: O_NONBLOCK keeps a FIFO from blocking the open, the check
// after it refuses the FIFO (and devices) before anything is read or written.
int OpenRegular(const std::string& path, int flags, std::string* error) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0600);
  if (fd < 0) {
    *error = JsonLinesErrorText("cannot open", path, errno);
    return -1;
  }
  struct stat info {};
  // fstat looks at the file that was really opened, so replacing the path after the open can't get
  // round the check.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    *error = "cannot open " + path + ": not a regular file";
    return -1;
  }
  return fd;
}

}  // namespace

// A smaller cap is raised to SmallestCapBytes: asking for 100 gives 256.
JsonLinesFile::JsonLinesFile(std::string path, size_t capBytes)
    : _path(std::move(path)), _capBytes(std::max(capBytes, SmallestCapBytes)) {}

bool JsonLinesFile::Append(std::string_view line) {
  std::string text;
  // The 1 is the newline. With a cap of 256, a line of 127 bytes is kept and one of 128 becomes
  // the note.
  if (line.size() + 1 > _capBytes / 2) {
    text = "{\"omitted\":\"a line of " + std::to_string(line.size()) +
           " bytes, longer than half the file's cap\"}";
  } else {
    text.assign(line);
  }
  // One record is one line, whatever the caller passed.
  std::replace(text.begin(), text.end(), '\n', ' ');
  text += '\n';

  std::string error;
  if (!MakeParent(_path, &error)) {
    Failed(error);
    return false;
  }
  // A missing file skips this block, as there is nothing to trim, and Write creates it. lstat sees
  // a link itself, not its target, so links pass here and Write judges what they lead to.
  struct stat info {};
  if (::lstat(_path.c_str(), &info) == 0) {
    if (!S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode)) {
      Failed("cannot write " + _path + ": not a regular file");
      return false;
    }
    struct stat target {};
    // A link whose target is missing counts as size 0.
    const size_t size = ::stat(_path.c_str(), &target) == 0 ? static_cast<size_t>(target.st_size) : 0;
    // With the default cap of 1048576, a file of 1048500 bytes and a line of 100 come to 1048600,
    // so the file is cut to at most 524288 bytes first.
    if (size + text.size() > _capBytes && !Trim(_capBytes / 2, &error)) {
      Failed(error);
      return false;
    }
  }
  if (!Write(text, &error)) {
    Failed(error);
    return false;
  }
  // Ends the run of failures, so the next one is logged again.
  _failing = false;
  return true;
}

// Adds text at the end of the file, creating the file if needed; the size check is left to Append.
bool JsonLinesFile::Write(std::string_view text, std::string* error) {
  const int fd = ::open(_path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0600);
  if (fd < 0) {
    *error = JsonLinesErrorText("cannot open", _path, errno);
    return false;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    *error = "cannot write " + _path + ": not a regular file";
    return false;
  }
  const bool written = JsonLinesWriteAll(fd, text);
  // Saved because close may change errno.
  const int writeError = errno;
  // close comes first in the condition so that it runs even after a failed write. Its own failure
  // counts too, since a write error may only show up there.
  if (::close(fd) != 0 || !written) {
    *error = JsonLinesErrorText("cannot write", _path, written ? errno : writeError);
    return false;
  }
  return true;
}

bool JsonLinesFile::Trim(size_t keepBytes, std::string* error) {
  const int in = OpenRegular(_path, O_RDONLY, error);
  if (in < 0) return false;
  std::string content;
  char buffer[16 * 1024];
  for (;;) {
    const ssize_t got = ::read(in, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      *error = JsonLinesErrorText("cannot read", _path, errno);
      ::close(in);
      return false;
    }
    if (got == 0) break;
    content.append(buffer, static_cast<size_t>(got));
    // Only the tail is kept: drop what is far before it as it streams in.
    if (content.size() > 4 * keepBytes + sizeof buffer) content.erase(0, content.size() - 2 * keepBytes);
  }
  ::close(in);

  // The newest whole lines that fit; a torn last line (a writer that died) ends the kept part.
  if (!content.empty() && content.back() != '\n') {
    // Without any newline the whole content is one torn line and all of it goes; "ab\ncd" becomes
    // "ab\n".
    const size_t lastNewline = content.rfind('\n');
    content.erase(lastNewline == std::string::npos ? 0 : lastNewline + 1);
  }
  if (content.size() > keepBytes) {
    // Starting one byte before the last keepBytes keeps a line that begins exactly there. With 10
    // bytes and keepBytes 4 the search starts at index 5; a newline at 5 leaves bytes 6 to 9,
    // exactly 4.
    const size_t newline = content.find('\n', content.size() - keepBytes - 1);
    content.erase(0, newline == std::string::npos ? content.size() : newline + 1);
  }

  // Through a link the link stays and its target is replaced, from a temp file beside the target.
  char target[4096];
  // readlink fails on a regular file, and the destination stays _path. It writes no terminator,
  // hence the spare byte. A relative target counts from the link's folder: logs/a leading to b
  // gives logs/b.
  const ssize_t length = ::readlink(_path.c_str(), target, sizeof target - 1);
  std::string destination = _path;
  if (length > 0) {
    target[length] = '\0';
    destination =
        target[0] == '/' ? std::string(target) : _path.substr(0, _path.rfind('/') + 1) + std::string(target);
  }
  // The process id keeps two processes from writing the same temp file.
  const std::string temp = destination + ".tmp-" + std::to_string(::getpid());
  const int out = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (out < 0) {
    *error = JsonLinesErrorText("cannot create", temp, errno);
    return false;
  }
  const bool written = JsonLinesWriteAll(out, content);
  if (::close(out) != 0 || !written) {
    *error = JsonLinesErrorText("cannot write", temp, errno);
    ::unlink(temp.c_str());
    return false;
  }
  if (::rename(temp.c_str(), destination.c_str()) != 0) {
    *error = JsonLinesErrorText("cannot replace", destination, errno);
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

void JsonLinesFile::Failed(const std::string& error) {
  if (_failing) return;
  _failing = true;
  Debug::LogError("Records are not kept: " + error);
}

}  // namespace Engine
