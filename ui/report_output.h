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

#include "core/result.h"
#include "export/report_document.h"

class QTimer;
class QWidget;

namespace nq::exportdoc {
struct ProgramExit;
}

namespace nq::ui {

struct DesignSession;

// The 计算书 the desktop shows, prints and outputs: built from the
// session's calculations in memory once it holds a wind-glass report, else
// from the records beside the report files of the application directory.
Result<exportdoc::ReportDocument> SessionDocument(const DesignSession& session);

class ReportOutput : public QObject {
  Q_OBJECT
 public:
  using StatusLine = std::function<void(const QString& text, int timeoutMs)>;
  using DocumentSource = std::function<Result<exportdoc::ReportDocument>()>;

  // `owner` owns the output and its messages; `document` gives the 计算书
  // at each Start(); `status` shows a line in the status bar (may be
  // empty); `finished` runs once when the output is settled, with whether
  // it succeeded. Start() then begins at once.
  ReportOutput(QWidget* owner, DocumentSource document, StatusLine status,
               std::function<void(bool ok)> finished);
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
  DocumentSource document_;
  StatusLine status_;
  std::function<void(bool)> finished_;
  std::shared_ptr<exportdoc::ProgramExit> started_;
  QTimer* timer_ = nullptr;
  QElapsedTimer clock_;
  bool running_ = false;
  bool cursorBusy_ = false;
};

}  // namespace nq::ui
