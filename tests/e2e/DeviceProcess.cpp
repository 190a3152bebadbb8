/*
 * Runs dazur-device as a child process under JACK for end-to-end tests. The constructor starts it
 * and records whether it announced itself in time. TakeReceived collects the lines it prints for
 * messages it receives, and the destructor stops it. Its stderr is forwarded to the test's stderr,
 * while stdout is kept for reading.
 */
#include "e2e/DeviceProcess.h"

namespace dazur::test {

DeviceProcess::DeviceProcess(const std::string& name, const QStringList& extraArguments) : name_(name) {
  QStringList arguments = {"--api", "jack", "--name", QString::fromStdString(name)};
  arguments += extraArguments;
  process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  // Ready needs the process to start within 5 s, output within 5 s, and "listening" in the first
  // output read.
  process_.start(DAZUR_DEVICE_PATH, arguments);
  // The program announces itself once both ports exist.
  ready_ = process_.waitForStarted(5000) && process_.waitForReadyRead(5000) &&
           process_.readAllStandardOutput().contains("listening");
}

QStringList DeviceProcess::TakeReceived(int timeoutMs) {
  QStringList received;
  pending_ += process_.readAllStandardOutput();
  // The first wait takes up to timeoutMs and each later one 300 ms, so collecting ends once the
  // device stays quiet that long.
  for (int wait = timeoutMs; process_.waitForReadyRead(wait); wait = 300) pending_ += process_.readAllStandardOutput();
  // Only text up to the last newline is parsed. A partial line stays in pending_ for the next
  // call, and with no newline nothing is taken.
  const qsizetype complete = pending_.lastIndexOf('\n') + 1;
  for (const QByteArray& line : pending_.left(complete).split('\n')) {
    if (line.startsWith("<- ")) received << QString::fromLatin1(line.mid(3)).trimmed();
  }
  pending_.remove(0, complete);
  return received;
}

DeviceProcess::~DeviceProcess() {
  // terminate asks the process to end, and it is killed if it has not ended after 3 s.
  process_.terminate();
  if (!process_.waitForFinished(3000)) process_.kill();
}

}  // namespace dazur::test
