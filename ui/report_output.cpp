/*
 * Builds the report document from a session or the application directory, and runs one output at a
 * time through to a single closing message. Start() builds and exports in the calling thread, then
 * leaves a timer to call Poll() until the started program has ended or outlasted the wait.
 * Failures in Start() and both outcomes in Poll() go through Finish(), which undoes the busy
 * state.
 */
#include "ui/report_output.h"

#include <QApplication>
#include <QCursor>
#include <QTimer>
#include <QWidget>
#include <string>

#include "core/app_directory.h"
#include "export/launcher.h"
#include "export/word_export.h"
#include "ui/design_session.h"
#include "ui/form_controls.h"
#include "ui/window_services.h"

namespace nq::ui {

namespace {

int& StartWait() {
  static int ms = 3000;
  return ms;
}

constexpr int kPollMs = 50;
constexpr int kDoneLineMs = 8000;

}  // namespace

Result<exportdoc::ReportDocument> SessionDocument(const DesignSession& session) {
  const exportdoc::ProjectInfo project = exportdoc::AppDirProject(AppDirectory());
  if (!session.windGlass) return exportdoc::BuildAppDirDocument(AppDirectory(), project);
  exportdoc::DesignReports reports;
  // The reports only point into the session, so the document is built before this function
  // returns.
  reports.windGlass = &*session.windGlass;
  reports.inclusion = session.Inclusion();
  // Each kind listed as current must have a last member result, since it is dereferenced
  // unchecked.
  for (calc::MemberKind kind : reports.inclusion.current) {
    (kind == calc::MemberKind::Vertical ? reports.vertical : reports.horizontal) =
        &*session.LastMember(kind);
  }
  return Result<exportdoc::ReportDocument>::Ok(exportdoc::BuildDesignDocument(reports, project));
}

int ReportOutput::StartWaitMs() { return StartWait(); }

void ReportOutput::SetStartWaitMs(int ms) { StartWait() = ms; }

ReportOutput::ReportOutput(QWidget* owner, DocumentSource document, StatusLine status,
                           std::function<void(bool)> finished)
    : QObject(owner),
      owner_(owner),
      document_(std::move(document)),
      status_(std::move(status)),
      finished_(std::move(finished)) {
  timer_ = new QTimer(this);
  timer_->setInterval(kPollMs);
  connect(timer_, &QTimer::timeout, this, [this] { Poll(); });
}

ReportOutput::~ReportOutput() {
  // Override cursors stack in Qt, so each set needs exactly one restore; cursorBusy_ keeps count
  // across Finish() and here.
  if (cursorBusy_) QApplication::restoreOverrideCursor();
}

void ReportOutput::Start() {
  if (running_) return;
  running_ = true;
  QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  cursorBusy_ = true;
  if (status_) status_(QStringLiteral("正在启动文字处理程序,请稍候……"), 0);

  // A fresh record per run, so the end of an earlier program is not taken for this one's.
  started_ = std::make_shared<exportdoc::ProgramExit>();
  const Result<exportdoc::ReportDocument> document = document_();
  if (!document) {
    Finish(false, QStringLiteral("计算书输出失败:") + Q(document.error));
    return;
  }
  if (const Status exported = exportdoc::ExportDocumentToWord(AppDirectory(), *document.value, started_);
      !exported) {
    Finish(false, QStringLiteral("计算书输出失败:") + Q(exported.error));
    return;
  }
  // Started only after the export returns, so building the document does not use up the wait.
  clock_.start();
  timer_->start();
}

void ReportOutput::Poll() {
  // Tested before the time limit: with 3000 ms, an exit with status 1 seen at 2950 ms fails, while
  // a program still running at 3000 ms succeeds.
  if (started_->ended) {
    const int status = started_->status;
    if (status == 0) {
      Finish(true, {});
    } else {
      Finish(false, QStringLiteral("文字处理程序没有启动起来(退出状态 %1),计算书未能打开。"
                                   "请检查文字处理程序,或 text.ini 中 [export] 的 command 设置。")
                        .arg(status));
    }
  } else if (clock_.elapsed() >= StartWait()) {
    // Still running after the wait: it is up.
    Finish(true, {});
  }
}

void ReportOutput::Finish(bool ok, const QString& message) {
  timer_->stop();
  running_ = false;
  if (cursorBusy_) {
    QApplication::restoreOverrideCursor();
    cursorBusy_ = false;
  }
  if (status_) {
    status_(ok ? QStringLiteral("计算书已交给文字处理程序。") : QStringLiteral("计算书输出失败。"),
            kDoneLineMs);
  }
  if (ok) {
    ShowInformation(owner_, QStringLiteral("计算书输出成功!"));
  } else {
    ShowExclamation(owner_, message);
  }
  // Called last, with running_ already cleared, so the callback may call Start() again.
  if (finished_) finished_(ok);
}

}  // namespace nq::ui
