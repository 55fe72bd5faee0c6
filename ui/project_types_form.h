// ProjectTypesForm: the project window "项目窗型表". A table of the window
// types of the project in hand (编号, 名称, 数量, 标高, Wk as the report
// rounds it and the verdicts of the glass and member checks with the
// governing ratio, 满足 green, 不满足 red; a type checked by its elevation
// shows its governing pane, mullion and transom by id, "V1 满足 0.82");
// the results are those kept in the project while they belong to the
// type's inputs as they stand, else 未校核; 添加, 复制 and 删除 edit the list, a double click loads a
// type into the parameter and member windows, and 全部校核 checks every
// type at once (with a progress bar and 取消 when that takes longer than
// half a second) and fills in the table.
//
// Object names: TypesTable the table (编号, 名称 and 数量 are edited in
// place), AddTypeButton 添 加, CopyTypeButton 复 制, DeleteTypeButton
// 删 除, CheckAllButton 全部校核, CheckProgress the progress bar,
// CancelCheckButton 取 消, CheckStatus the line under the table;
// ReportPreviewButton 计算书预览 and ReportPdfButton 导出PDF for the
// project's 计算书 of the types ticked in the 编号 column.
#pragma once

#include <QElapsedTimer>
#include <QSet>
#include <QString>
#include <vector>
#include <functional>
#include <memory>

#include "project/batch.h"
#include "ui/window_services.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class QTimer;

namespace nq::ui {

class MainForm;
class ProjectSession;

class ProjectTypesForm : public ChildForm {
  Q_OBJECT
 public:
  ProjectTypesForm(MainForm* mainForm, ProjectSession& session, QWidget* parent = nullptr);
  ~ProjectTypesForm() override;

  void Load() override;

  // The table's columns.
  enum Column { kId, kName, kCount, kHeight, kWk, kGlass, kVertical, kHorizontal, kColumns };

  // Event handlers, public so that tests can drive them.
  void onAdd();
  void onCopy();
  void onDelete();
  void onCheckAll();
  void onCancelCheck();
  void onReportPreview();
  void onReportPdf();
  // Which types the 计算书 holds: those ticked in the 编号 column.
  std::vector<bool> ChosenTypes() const;
  // Loads the type of that row into the parameter and member windows.
  void onLoadType(int row);

  // Whether a 全部校核 is running.
  bool IsChecking() const { return static_cast<bool>(check_); }

  // The batch run of 全部校核 (tests put a slow one in its place).
  using BatchRunner =
      std::function<project::BatchResult(const project::Project&, const project::BatchOptions&)>;
  static void SetBatchRunner(BatchRunner runner);

  // The text of a verdict cell: "满足 0.85", "不满足 1.46", "拒绝计算", ""
  // without the check; and whether it is shown as failing.
  static QString VerdictText(const calc::CheckList* checks, bool* fails);
  // The same of a kept verdict; the governing bar or pane of an elevation
  // named first ("V1 满足 0.82").
  static QString VerdictText(const project::PartVerdict* verdict, bool* fails);

 private:
  struct Check;
  void FillTable();
  // stamp: the type's InputStamp where the caller has it.
  void FillRow(int row, const std::string* stamp = nullptr);
  void onItemChanged(QTableWidgetItem* item);
  void PollCheck();
  void FinishCheck();
  void SetEditing(bool enabled);

  MainForm* mainForm_;
  ProjectSession& session_;
  QTableWidget* table_ = nullptr;
  QPushButton* addButton_ = nullptr;
  QPushButton* copyButton_ = nullptr;
  QPushButton* deleteButton_ = nullptr;
  QPushButton* checkButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  QPushButton* previewButton_ = nullptr;
  QPushButton* pdfButton_ = nullptr;
  QSet<QString> unticked_;  // ids left out of the 计算书
  QProgressBar* progress_ = nullptr;
  QLabel* status_ = nullptr;
  QTimer* poll_ = nullptr;
  std::unique_ptr<Check> check_;
  bool filling_ = false;
};

}  // namespace nq::ui
