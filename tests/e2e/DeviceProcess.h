#pragma once
// Runs dazur-device on the test's JACK server for the length of one test.
#include <QProcess>
#include <string>

namespace dazur::test {

class DeviceProcess {
 public:
  explicit DeviceProcess(const std::string& name, const QStringList& extraArguments = {});
  ~DeviceProcess();
  bool Ready() const { return ready_; }
  // Port names as the editor lists them: it sends to InPort and listens on OutPort.
  std::string InPort() const { return name_ + " in:midi"; }
  std::string OutPort() const { return name_ + " out:midi"; }
  // Started with --verbose: the messages it received so far, each as its hex line ("90 48 7F").
  // Waits up to timeout for the first, and takes what arrives until none came for a moment.
  QStringList TakeReceived(int timeoutMs = 2000);

 private:
  std::string name_;
  QProcess process_;
  QByteArray pending_;
  bool ready_ = false;
};

}  // namespace dazur::test
