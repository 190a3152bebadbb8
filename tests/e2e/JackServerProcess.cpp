#include "e2e/JackServerProcess.h"

#include <QProcessEnvironment>
#include <QThread>
#include <cstdio>

namespace dazur::test {

JackServerProcess::JackServerProcess(std::string name)
    : name_(std::move(name)), previousServer_(qgetenv("JACK_DEFAULT_SERVER")) {
  qputenv("JACK_DEFAULT_SERVER", QByteArray::fromStdString(name_));
}

JackServerProcess::~JackServerProcess() {
  // Ended cleanly: a killed server keeps its slot in JACK's registry of servers, which has
  // room for a few only; a start under the same name takes the slot back.
  if (process_.state() != QProcess::NotRunning) {
    process_.terminate();
    if (!process_.waitForFinished(5000)) Kill();
  }
  qputenv("JACK_DEFAULT_SERVER", previousServer_);
}

bool JackServerProcess::Start() {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("JACK_NO_AUDIO_RESERVATION", "1");
  process_.setProcessEnvironment(environment);
  process_.setProcessChannelMode(QProcess::MergedChannels);
  process_.start("jackd", {"-n", QString::fromStdString(name_), "--no-realtime", "-d", "dummy", "-r", "48000",
                           "-p", "256"});
  if (!process_.waitForStarted(5000)) return false;
  // Asked from outside, so that this process's client library sees no failed opens of its own.
  for (int i = 0; i < 100; ++i) {
    QProcess probe;
    probe.setStandardOutputFile(QProcess::nullDevice());
    probe.setStandardErrorFile(QProcess::nullDevice());
    probe.start("jack_lsp", {});
    if (probe.waitForFinished(5000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0) return true;
    QThread::msleep(50);
  }
  std::fprintf(stderr, "jackd %s did not come up:\n%s\n", name_.c_str(), process_.readAll().constData());
  return false;
}

void JackServerProcess::Kill() {
  if (process_.state() == QProcess::NotRunning) return;
  process_.kill();
  process_.waitForFinished(5000);
}

}  // namespace dazur::test
