// murcli -c against the clipboard of a real X display (run under Xvfb):
// the program reads what another program holds, and says so when there is
// no display to read from.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <string>

#include "platform/qt/system_clipboard.h"

namespace {

struct Result {
  int exit_code = -1;
  QByteArray out;
};

// Runs murcli while this process keeps answering the clipboard's requests.
Result run_murcli(const QStringList& args, const QProcessEnvironment& env) {
  QProcess p;
  p.setProcessEnvironment(env);
  p.start(MURCLI_PROGRAM, args);
  QElapsedTimer t;
  t.start();
  if (!p.waitForStarted(10000)) return {};
  // waitForFinished notices the exit even when no application object (and
  // so no event loop) exists yet; processEvents serves the clipboard.
  while (!p.waitForFinished(20) && p.state() != QProcess::NotRunning && t.elapsed() < 60000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  Result r;
  if (p.state() != QProcess::NotRunning) {
    p.kill();
    p.waitForFinished();
    return r;
  }
  r.exit_code = p.exitCode();
  r.out = p.readAllStandardOutput();
  return r;
}

QProcessEnvironment utf8_environment() {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("LC_ALL", "C.UTF-8");
  env.remove("QT_QPA_PLATFORM");
  return env;
}

TEST(MurcliClipboard, ReadsTheTextAnotherProgramHolds) {
  ASSERT_TRUE(qEnvironmentVariableIsSet("DISPLAY")) << "run under xvfb-run";
  std::string reason;
  wb::platform::Clipboard* clip = wb::platform::system_clipboard(reason);
  ASSERT_NE(clip, nullptr) << reason;
  ASSERT_TRUE(clip->open(0));
  clip->empty();
  ASSERT_TRUE(clip->set_data(wb::platform::CF_UNICODETEXT, wb::platform::make_block_w(u"Добър ден, свят.")));
  clip->close();

  // The same audio as the same text given on the command line.
  const QProcessEnvironment env = utf8_environment();
  const Result from_clipboard = run_murcli({"-c", "-n", "bulgarian", "-o", "--raw"}, env);
  const Result from_text = run_murcli({"-t", "Добър ден, свят.", "-n", "bulgarian", "-o", "--raw"}, env);
  EXPECT_EQ(from_clipboard.exit_code, 0);
  EXPECT_EQ(from_text.exit_code, 0);
  EXPECT_GT(from_text.out.size(), 22050);
  EXPECT_EQ(from_clipboard.out, from_text.out);
}

TEST(MurcliClipboard, NoDisplayIsAnError) {
  QProcessEnvironment env = utf8_environment();
  env.remove("DISPLAY");
  env.remove("WAYLAND_DISPLAY");
  Result r = run_murcli({"-c", "-n", "bulgarian", "-o"}, env);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out.toStdString(), "\n[Error] Clipboard not available: no display (DISPLAY is not set)\n");

  env.insert("DISPLAY", ":4711");  // no server there
  r = run_murcli({"-c", "-n", "bulgarian", "-o"}, env);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out.toStdString(), "\n[Error] Clipboard not available: cannot connect to display :4711\n");
}

}  // namespace
