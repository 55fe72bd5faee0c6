// The report output ("输 出") with the feedback a user waits for: a busy
// cursor and a status-bar line while the word processor starts, then
// "计算书输出成功!", or a clear message when it could not be started or
// ended with a failure before it was up.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QTimer;
class QWidget;

namespace nq::exportdoc {
struct ProgramExit;
}

namespace nq::ui {

class ReportOutput : public QObject {
  Q_OBJECT
 public:
  using StatusLine = std::function<void(const QString& text, int timeoutMs)>;

  // `owner` owns the output and its messages; `status` shows a line in the
  // status bar (may be empty); `finished` runs once when the output is
  // settled, with whether it succeeded. Start() then begins at once.
  ReportOutput(QWidget* owner, StatusLine status, std::function<void(bool ok)> finished);
  // Gives the cursor back if the output is still waiting.
  ~ReportOutput() override;

  // Writes the document and starts the word processor on it.
  void Start();
  bool IsRunning() const { return running_; }

  // How long a started word processor must keep running (or have ended
  // without failure) before the output counts as done; 3 s unless changed
  // (tests).
  static int StartWaitMs();
  static void SetStartWaitMs(int ms);

 private:
  void Poll();
  void Finish(bool ok, const QString& message);

  QWidget* owner_;
  StatusLine status_;
  std::function<void(bool)> finished_;
  std::shared_ptr<exportdoc::ProgramExit> started_;
  QTimer* timer_ = nullptr;
  QElapsedTimer clock_;
  bool running_ = false;
  bool cursorBusy_ = false;
};

}  // namespace nq::ui
