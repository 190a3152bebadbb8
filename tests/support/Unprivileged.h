#pragma once
// Runs a check as a user whom file modes bind. Root writes into any folder and any file, so
// where the tests run as root (containers, CI) the check runs in a child process that has
// become "nobody"; otherwise it runs here. The check returns a text, which comes back.
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace dazur::test {

inline std::string Unprivileged(const std::function<std::string()>& check) {
  if (geteuid() != 0) return check();
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return "(no pipe)";
  const pid_t child = fork();
  if (child == 0) {
    close(pipeFds[0]);
    std::string result;
    constexpr uid_t kNobody = 65534;
    if (setgid(kNobody) != 0 || setuid(kNobody) != 0) {
      result = "(cannot become nobody)";
    } else {
      try {
        result = check();
      } catch (const std::exception& error) {
        result = std::string("(raised) ") + error.what();
      }
    }
    const char* data = result.data();
    std::size_t left = result.size();
    while (left > 0) {
      const ssize_t n = write(pipeFds[1], data, left);
      if (n <= 0) break;
      data += n;
      left -= static_cast<std::size_t>(n);
    }
    _exit(0);
  }
  close(pipeFds[1]);
  std::string result;
  char buffer[256];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) result.append(buffer, static_cast<std::size_t>(n));
  close(pipeFds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return result;
}

}  // namespace dazur::test
