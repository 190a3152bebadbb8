#pragma once
// A JACK server of a test's own (dummy driver), which the test may kill and start again. While
// one exists, this process and the programs it starts use it.
#include <QByteArray>
#include <QProcess>
#include <string>

namespace dazur::test {

class JackServerProcess {
 public:
  explicit JackServerProcess(std::string name);
  ~JackServerProcess();
  bool Start();  // true once clients can open on it
  void Kill();   // SIGKILL, as a crash would end it; Start again under the same name

 private:
  std::string name_;
  QByteArray previousServer_;
  QProcess process_;
};

}  // namespace dazur::test
