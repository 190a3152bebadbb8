#include "e2e/DeviceProcess.h"

namespace dazur::test {

DeviceProcess::DeviceProcess(const std::string& name, const QStringList& extraArguments) : name_(name) {
  QStringList arguments = {"--api", "jack", "--name", QString::fromStdString(name)};
  arguments += extraArguments;
  process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process_.start(DAZUR_DEVICE_PATH, arguments);
  // The program announces itself once both ports exist.
  ready_ = process_.waitForStarted(5000) && process_.waitForReadyRead(5000) &&
           process_.readAllStandardOutput().contains("listening");
}

DeviceProcess::~DeviceProcess() {
  process_.terminate();
  if (!process_.waitForFinished(3000)) process_.kill();
}

}  // namespace dazur::test
