// dazur-backup where no JACK server runs: it says that there is none, not that a port is missing,
// and ends with the status of a device it cannot reach, the port list included.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QProcess>
#include <QTemporaryDir>

namespace dazur {
namespace {

TEST(BackupToolWithoutServer, SaysThatNoJackServerRunsAndEndsWithStatusThree) {
  QTemporaryDir dir;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // A server of this name runs nowhere; JACK is never asked to start one.
  environment.insert("JACK_DEFAULT_SERVER", QString("dazur-no-server-%1").arg(getpid()));
  environment.insert("XDG_CONFIG_HOME", dir.filePath("config"));
  struct Case {
    QStringList arguments;
  };
  const Case cases[] = {
      {{"--api", "jack", "--list"}},
      {{"--api", "jack", "--in", "dazur-device out:midi", "--out", "dazur-device in:midi", "backup", dir.filePath("x.syx")}},
  };
  for (const Case& c : cases) {
    const std::string name = c.arguments.join(' ').toStdString();
    QProcess tool;
    tool.setProcessEnvironment(environment);
    tool.start(DAZUR_BACKUP_PATH, c.arguments);
    ASSERT_TRUE(tool.waitForFinished(30000)) << name;
    const std::string said = tool.readAllStandardError().toStdString();
    EXPECT_EQ(tool.exitCode(), 3) << name << ": " << said;
    EXPECT_NE(said.find("no JACK server is running"), std::string::npos) << name << ": " << said;
    EXPECT_EQ(said.find("no such port"), std::string::npos) << name << ": " << said;
  }
  EXPECT_FALSE(QFile::exists(dir.filePath("x.syx")));
}

}  // namespace
}  // namespace dazur
