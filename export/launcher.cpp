#include "export/launcher.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <thread>

#include "core/errno_text.h"

extern char** environ;

namespace nq::exportdoc {

namespace {

std::string StartFailure(const std::string& program, int err) {
  return "无法启动程序 \"" + program + "\": " + ErrnoReason(err, FileAction::Start);
}

// The folders of PATH in order (an empty entry is the current folder).
std::vector<std::string> SearchPath() {
  const char* path = std::getenv("PATH");
  const std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  std::vector<std::string> out;
  size_t from = 0;
  while (from <= dirs.size()) {
    size_t end = dirs.find(':', from);
    if (end == std::string::npos) end = dirs.size();
    const std::string dir = dirs.substr(from, end - from);
    out.push_back(dir.empty() ? "." : dir);
    from = end + 1;
  }
  return out;
}

bool IsExecutableFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// Why `name` cannot be started, as the errno value that exec would give
// (0 when an executable file is found). Checked before the start as well,
// so that the answer does not depend on how posix_spawnp reports a failed
// exec.
int ProgramProblem(const std::string& name) {
  if (name.empty()) return ENOENT;
  if (!FindProgram(name).empty()) return 0;
  const auto problem = [](const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return ENOENT;
    return EACCES;  // there, but not an executable file
  };
  if (name.find('/') != std::string::npos) return problem(name);
  for (const std::string& dir : SearchPath()) {
    if (problem(dir + "/" + name) == EACCES) return EACCES;
  }
  return ENOENT;
}

// File actions and attributes shared by both ways of starting a program:
// stdin from /dev/null, stdout and stderr to /dev/null, no other inherited
// descriptors, default signal handling and an empty signal mask.
class SpawnSetup {
 public:
  explicit SpawnSetup(bool new_session) {
    posix_spawn_file_actions_init(&actions_);
    posix_spawnattr_init(&attr_);
    posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions_, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions_, 1, 2);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    posix_spawn_file_actions_addclosefrom_np(&actions_, 3);
#endif
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
#ifdef POSIX_SPAWN_SETSID
    if (new_session) flags |= POSIX_SPAWN_SETSID;
#else
    if (new_session) flags |= POSIX_SPAWN_SETPGROUP;  // own process group at least
#endif
    posix_spawnattr_setflags(&attr_, flags);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr_, &none);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigdefault(&attr_, &all);
  }
  ~SpawnSetup() {
    posix_spawnattr_destroy(&attr_);
    posix_spawn_file_actions_destroy(&actions_);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  // Returns 0 or the errno value of the failed start.
  int Spawn(const std::vector<std::string>& args, pid_t* pid) {
    if (args.empty()) return ENOENT;
    if (const int problem = ProgramProblem(args[0])) return problem;
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return posix_spawnp(pid, argv[0], &actions_, &attr_, argv.data(), environ);
  }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attr_;
};

}  // namespace

Result<std::vector<std::string>> SplitCommandLine(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false;
  size_t i = 0;
  const auto fail = [](const char* what) {
    return Result<std::vector<std::string>>::Fail(ErrorKind::kFile,
                                                  std::string("命令格式错误: ") + what);
  };
  while (i < text.size()) {
    const char c = text[i];
    if (c == ' ' || c == '\t') {
      if (in_word) {
        words.push_back(word);
        word.clear();
        in_word = false;
      }
      ++i;
    } else if (c == '\'') {
      const size_t end = text.find('\'', i + 1);
      if (end == std::string_view::npos) return fail("单引号没有结束");
      word.append(text.substr(i + 1, end - i - 1));
      in_word = true;
      i = end + 1;
    } else if (c == '"') {
      ++i;
      bool closed = false;
      while (i < text.size()) {
        if (text[i] == '"') {
          closed = true;
          ++i;
          break;
        }
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '"' || text[i + 1] == '\\')) {
          word += text[i + 1];
          i += 2;
        } else {
          word += text[i++];
        }
      }
      if (!closed) return fail("双引号没有结束");
      in_word = true;
    } else if (c == '\\') {
      if (i + 1 >= text.size()) return fail("末尾的反斜杠后缺少字符");
      word += text[i + 1];
      in_word = true;
      i += 2;
    } else {
      word += c;
      in_word = true;
      ++i;
    }
  }
  if (in_word) words.push_back(word);
  return Result<std::vector<std::string>>::Ok(std::move(words));
}

std::vector<std::string> SubstituteFile(const std::vector<std::string>& words,
                                        const std::string& file) {
  static const std::string kPlaceholder = "{file}";
  std::vector<std::string> out;
  out.reserve(words.size() + 1);
  bool placed = false;
  for (const std::string& w : words) {
    std::string a;
    size_t from = 0;
    for (size_t at; (at = w.find(kPlaceholder, from)) != std::string::npos;) {
      a.append(w, from, at - from);
      a += file;
      from = at + kPlaceholder.size();
      placed = true;
    }
    a.append(w, from, std::string::npos);
    out.push_back(std::move(a));
  }
  if (!placed) out.push_back(file);
  return out;
}

std::string FindProgram(const std::string& name) {
  if (name.empty()) return "";
  if (name.find('/') != std::string::npos) return IsExecutableFile(name) ? name : "";
  for (const std::string& dir : SearchPath()) {
    const std::string candidate = dir + "/" + name;
    if (IsExecutableFile(candidate)) return candidate;
  }
  return "";
}

Status StartDetached(const std::vector<std::string>& argv, std::shared_ptr<ProgramExit> exit) {
  SpawnSetup setup(/*new_session=*/true);
  pid_t pid = 0;
  const int err = setup.Spawn(argv, &pid);
  if (err != 0)
    return Status::Fail(ErrorKind::kFile,
                        StartFailure(argv.empty() ? std::string() : argv[0], err));
  // The program runs on its own; this thread only collects its exit status
  // when it ends so that it does not stay behind as a zombie. Waiting for
  // this one process id leaves every other child of ours (and any SIGCHLD
  // handling elsewhere in the program) alone.
  try {
    std::thread([pid, exit = std::move(exit)] {
      int status = 0;
      pid_t r;
      while ((r = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
      }
      if (!exit) return;
      if (r == pid && WIFEXITED(status)) {
        exit->status = WEXITSTATUS(status);
      } else if (r == pid && WIFSIGNALED(status)) {
        exit->status = 128 + WTERMSIG(status);
      } else {
        exit->status = -1;  // collected elsewhere: the outcome is unknown
      }
      exit->ended = true;
    }).detach();
  } catch (const std::system_error&) {
    // No thread to be had: the program has started all the same, and its
    // entry is collected when this process ends.
  }
  return Status::Ok();
}

Result<int> RunAndWait(const std::vector<std::string>& argv) {
  SpawnSetup setup(/*new_session=*/false);
  pid_t pid = 0;
  const int err = setup.Spawn(argv, &pid);
  if (err != 0) {
    return Result<int>::Fail(ErrorKind::kFile,
                             StartFailure(argv.empty() ? std::string() : argv[0], err));
  }
  int st = 0;
  pid_t r;
  while ((r = waitpid(pid, &st, 0)) < 0 && errno == EINTR) {
  }
  // Collected by someone else (SIGCHLD ignored): the outcome is unknown.
  if (r < 0) return Result<int>::Ok(-1);
  if (WIFEXITED(st)) return Result<int>::Ok(WEXITSTATUS(st));
  if (WIFSIGNALED(st)) return Result<int>::Ok(128 + WTERMSIG(st));
  return Result<int>::Ok(-1);
}

}  // namespace nq::exportdoc
