/*
 * Runs the server binary as a child process for tests. Start assembles arguments and environment,
 * Spawn forks and execs with stdout and stderr sent to the log file, and Start then polls that log
 * until the line with the chosen port appears. The methods share pid_: it is positive while a
 * child is still to be reaped and -1 once Running or Wait has collected it, which turns Stop and
 * Kill into no-ops. RunToEnd stands apart, with a log and pid of its own for one run.
 */
#include "tests/server/ServerProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

namespace ServerTests {

namespace {

std::string TempLogPath() {
  static int counter = 0;
  const auto dir = std::filesystem::temp_directory_path() / "brakkor-server-tests";
  std::filesystem::create_directories(dir);
  // The process id separates test binaries running side by side, the counter separates servers
  // within one. In process 812 the second path ends in server-812-2.log.
  return (dir / ("server-" + std::to_string(getpid()) + "-" + std::to_string(++counter) + ".log")).string();
}

pid_t Spawn(const std::vector<std::string>& args, const std::string& logPath,
            const std::vector<std::string>& environment) {
  // Everything the child needs is built before the fork: after it, only async-signal-safe calls.
  std::vector<std::string> envStrings;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    bool replaced = false;
    for (const auto& assignment : environment) {
      // Names are compared with their '=' included, so an assignment to FOO replaces FOO=1 but
      // leaves FOOBAR=1 alone.
      replaced =
          replaced || entry.substr(0, entry.find('=') + 1) == assignment.substr(0, assignment.find('=') + 1);
    }
    if (!replaced) envStrings.push_back(entry);
  }
  envStrings.insert(envStrings.end(), environment.begin(), environment.end());
  std::vector<char*> envp;
  // The pointers refer into envStrings, which must not grow or change from here until execve; the
  // same holds for argStrings and argv below.
  for (auto& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> argStrings = args;
  std::vector<char*> argv;
  for (auto& a : argStrings) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  // The parent leaves here with the child's pid, or with -1 when fork failed, which Start reports
  // as false through Running.
  if (pid != 0) return pid;
  const int fd = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(fd, STDOUT_FILENO);
  dup2(fd, STDERR_FILENO);
  close(fd);
  // The test runner may block signals; the server must see SIGTERM the ordinary way.
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  execve(argv[0], argv.data(), envp.data());
  // Reached only when execve failed. _exit skips the exit handlers and stdio buffers copied from
  // the test process, which would otherwise run or be flushed twice.
  _exit(127);
}

// Folds a wait status into one int: an exit code stays 0 to 255, death by SIGKILL (9) becomes -9,
// and -1000 lies outside both ranges.
int ExitCode(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return -WTERMSIG(status);
  return -1000;
}

}  // namespace

std::string ServerProcess::BinaryPath() {
  return BRAKKOR_SERVER_PATH;
}

ServerProcess::ServerProcess(std::string databaseUrl, std::vector<std::string> extraArgs,
                             std::vector<std::string> environment)
    : databaseUrl_(std::move(databaseUrl)),
      extraArgs_(std::move(extraArgs)),
      environment_(std::move(environment)),
      logPath_(TempLogPath()) {}

ServerProcess::~ServerProcess() {
  if (pid_ > 0) Stop();
  std::error_code ec;
  // The error_code overload keeps a missing log, as when Start was never called, from throwing out
  // of the destructor.
  if (std::getenv("BRAKKOR_KEEP_SERVER_LOGS") == nullptr) std::filesystem::remove(logPath_, ec);
}

bool ServerProcess::Start() {
  // Port 0 lets the system pick a free port, so the real number is known only from the log.
  std::vector<std::string> args = {BinaryPath(), "--listen", "127.0.0.1:0", "--db", databaseUrl_};
  bool rateGiven = false;
  for (const auto& a : extraArgs_) rateGiven = rateGiven || a == "--rate-limit";
  if (!rateGiven) {
    args.push_back("--rate-limit");
    args.push_back("0");
  }
  // Enough for the tests' concurrency, and quick to open.
  args.push_back("--db-connections");
  args.push_back("4");
  args.insert(args.end(), extraArgs_.begin(), extraArgs_.end());
  std::vector<std::string> environment = environment_;
  bool tokenGiven = false;
  for (const auto& e : environment) tokenGiven = tokenGiven || e.rfind("BRAKKOR_ADMIN_TOKEN=", 0) == 0;
  if (!tokenGiven) environment.push_back(std::string("BRAKKOR_ADMIN_TOKEN=") + kAdminToken);
  pid_ = Spawn(args, logPath_, environment);
  const std::regex listening(R"(listening on https?://[^:]+:(\d+))");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    std::smatch match;
    // The match holds iterators into this string, so it needs a name that outlives the search.
    const std::string log = Log();
    if (std::regex_search(log, match, listening)) {
      port_ = std::stoi(match[1]);
      return true;
    }
    // A child that exits early ends the wait at once instead of using up the 20 seconds. On a
    // timeout pid_ stays set, so the destructor still stops the child.
    if (!Running()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

bool ServerProcess::Running() {
  if (pid_ <= 0) return false;
  int status = 0;
  // With WNOHANG the result is 0 while the child lives. Once it is reaped here its status is
  // dropped, and a later Stop returns 0 whatever the exit code was.
  if (waitpid(pid_, &status, WNOHANG) == pid_) {
    pid_ = -1;
    return false;
  }
  return true;
}

// Needs pid_ > 0, which Stop and Kill check first: waitpid on -1 would collect just any child of
// the test process.
int ServerProcess::Wait() {
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
  return ExitCode(status);
}

int ServerProcess::Stop() {
  if (pid_ <= 0) return 0;
  kill(pid_, SIGTERM);
  return Wait();
}

void ServerProcess::Kill() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  Wait();
}

std::string ServerProcess::Log() const {
  std::ifstream in(logPath_);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

int ServerProcess::RunToEnd(const std::vector<std::string>& args, std::string& output,
                            const std::vector<std::string>& environment) {
  const std::string logPath = TempLogPath();
  std::vector<std::string> full = {BinaryPath()};
  full.insert(full.end(), args.begin(), args.end());
  const pid_t pid = Spawn(full, logPath, environment);
  int status = 0;
  // A service that should have refused to start but listens instead is stopped, and fails the caller.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      // The second waitpid reaps the killed child and overwrites status, so the caller gets -9.
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  std::ifstream in(logPath);
  std::ostringstream text;
  text << in.rdbuf();
  output = text.str();
  std::error_code ec;
  std::filesystem::remove(logPath, ec);
  return ExitCode(status);
}

}  // namespace ServerTests
