#include "ui/project_types_form.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <atomic>
#include <thread>

#include "calc/report_text.h"
#include "core/number_text.h"
#include "project/project.h"
#include "project/type_result.h"
#include "ui/form_controls.h"
#include "ui/main_form.h"
#include "ui/project_session.h"

namespace nq::ui {

namespace {

// Text from an input method (pinyin and the like) typed into the table
// while no cell is edited: the current cell's editor opens and takes the
// whole composition, as a key typed into it would start it; the table
// itself would drop it.
class ImeStartsEditing : public QObject {
 public:
  explicit ImeStartsEditing(QTableWidget* table) : QObject(table), table_(table) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != table_ || event->type() != QEvent::InputMethod) return QObject::eventFilter(watched, event);
    // A cell being edited takes the text itself.
    if (auto* open = OpenEditor()) {
      QCoreApplication::sendEvent(open, event);
      return true;
    }
    QTableWidgetItem* item = table_->currentItem();
    if (!item || !(item->flags() & Qt::ItemIsEditable) ||
        !(table_->editTriggers() & QAbstractItemView::AnyKeyPressed)) {
      return QObject::eventFilter(watched, event);
    }
    table_->editItem(item);
    QLineEdit* editor = OpenEditor();
    if (!editor) return QObject::eventFilter(watched, event);
    // Typing replaces the cell's text, as a key would.
    editor->clear();
    QCoreApplication::sendEvent(editor, event);
    return true;
  }

 private:
  QLineEdit* OpenEditor() const {
    for (auto* editor : table_->viewport()->findChildren<QLineEdit*>()) {
      if (editor->isVisible()) return editor;
    }
    return nullptr;
  }
  QTableWidget* table_;
};

}  // namespace

namespace {

// A check that runs longer than this shows its progress and 取消.
constexpr int kProgressAfterMs = 500;
constexpr int kPollMs = 50;

const QColor kPassColour{0, 128, 0};
const QColor kFailColour{255, 0, 0};

ProjectTypesForm::BatchRunner& Runner() {
  static ProjectTypesForm::BatchRunner runner = project::RunBatch;
  return runner;
}

const char* const kHeaders[] = {"编号", "名称", "数量", "标高(m)", "Wk(kN/m^2)",
                                "玻璃", "竖向杆件", "横向杆件"};

QPushButton* MakeLayoutButton(QWidget* parent, const char* name, const char* caption) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

}  // namespace

// A 全部校核 in progress: the copy of the project it checks, the worker
// thread and what it reports back.
struct ProjectTypesForm::Check {
  project::Project project;
  std::atomic<std::size_t> done{0};
  std::atomic<bool> cancel{false};
  std::atomic<bool> finished{false};
  bool discard = false;  // the project was replaced meanwhile
  project::BatchResult result;
  QElapsedTimer clock;
  std::thread worker;
};

void ProjectTypesForm::SetBatchRunner(BatchRunner runner) {
  Runner() = runner ? std::move(runner) : BatchRunner(project::RunBatch);
}

ProjectTypesForm::ProjectTypesForm(MainForm* mainForm, ProjectSession& session, QWidget* parent)
    : ChildForm(parent), mainForm_(mainForm), session_(session) {
  setObjectName(QStringLiteral("ProjectTypesForm"));
  setWindowTitle(QStringLiteral("项目窗型表"));
  SetResizableSizeTwips(10800, 6000, 6000, 3000);

  table_ = new QTableWidget(this);
  table_->setObjectName(QStringLiteral("TypesTable"));
  table_->setColumnCount(kColumns);
  QStringList headers;
  for (const char* h : kHeaders) headers << QString::fromUtf8(h);
  table_->setHorizontalHeaderLabels(headers);
  table_->verticalHeader()->hide();
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  // 编号, 名称 and 数量 are edited by typing (also through an input
  // method) or F2, 编号 and 名称 also by a double click.
  table_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  // Every column as wide as its texts (a verdict may name the governing
  // bar or pane of an elevation and the safety glass a pane must be); the
  // name takes the rest.
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  table_->horizontalHeader()->setSectionResizeMode(kName, QHeaderView::Stretch);

  addButton_ = MakeLayoutButton(this, "AddTypeButton", "添 加");
  copyButton_ = MakeLayoutButton(this, "CopyTypeButton", "复 制");
  deleteButton_ = MakeLayoutButton(this, "DeleteTypeButton", "删 除");
  checkButton_ = MakeLayoutButton(this, "CheckAllButton", "全部校核");
  cancelButton_ = MakeLayoutButton(this, "CancelCheckButton", "取 消");
  previewButton_ = MakeLayoutButton(this, "ReportPreviewButton", "计算书预览");
  pdfButton_ = MakeLayoutButton(this, "ReportPdfButton", "导出PDF");
  progress_ = new QProgressBar(this);
  progress_->setObjectName(QStringLiteral("CheckProgress"));
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("CheckStatus"));
  progress_->hide();
  cancelButton_->hide();

  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {addButton_, copyButton_, deleteButton_, checkButton_}) buttons->addWidget(b);
  buttons->addStretch(1);
  buttons->addWidget(progress_, 2);
  buttons->addWidget(cancelButton_);
  buttons->addWidget(previewButton_);
  buttons->addWidget(pdfButton_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(table_, 1);
  layout->addWidget(status_);
  layout->addLayout(buttons);

  poll_ = new QTimer(this);
  poll_->setInterval(kPollMs);
  connect(poll_, &QTimer::timeout, this, [this] { PollCheck(); });
  connect(addButton_, &QPushButton::clicked, this, [this] { onAdd(); });
  connect(copyButton_, &QPushButton::clicked, this, [this] { onCopy(); });
  connect(deleteButton_, &QPushButton::clicked, this, [this] { onDelete(); });
  connect(checkButton_, &QPushButton::clicked, this, [this] { onCheckAll(); });
  connect(cancelButton_, &QPushButton::clicked, this, [this] { onCancelCheck(); });
  connect(previewButton_, &QPushButton::clicked, this, [this] { onReportPreview(); });
  connect(pdfButton_, &QPushButton::clicked, this, [this] { onReportPdf(); });
  // A double click on 编号 or 名称 edits it; elsewhere it loads the type.
  connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
    QTableWidgetItem* item = table_->item(row, column);
    if ((column == kId || column == kName) && item && (item->flags() & Qt::ItemIsEditable)) {
      table_->editItem(item);
      return;
    }
    onLoadType(row);
  });
  table_->installEventFilter(new ImeStartsEditing(table_));
  connect(table_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* i) { onItemChanged(i); });
  connect(&session_, &ProjectSession::Changed, this, [this] {
    if (!filling_ && !check_) FillTable();
  });
  // Another project: a check of the old one stops and its results go.
  connect(&session_, &ProjectSession::Reset, this, [this] {
    unticked_.clear();
    if (check_) {
      check_->cancel = true;
      check_->discard = true;
    }
  });
}

ProjectTypesForm::~ProjectTypesForm() {
  if (check_) {
    check_->cancel = true;
    check_->worker.join();
  }
}

void ProjectTypesForm::Load() { FillTable(); }

QString ProjectTypesForm::VerdictText(const calc::CheckList* checks, bool* fails) {
  *fails = false;
  if (!checks) return {};
  const project::PartVerdict verdict = project::VerdictOf(*checks);
  return VerdictText(&verdict, fails);
}

QString ProjectTypesForm::VerdictText(const project::PartVerdict* verdict, bool* fails) {
  *fails = false;
  if (!verdict) return {};
  // The safety-glass rules count the rules broken, no ratio: they are named
  // when they fail and leave the governing ratio to the other checks.
  *fails = !verdict->ok;
  // The governing bar or pane of an elevation by its id first: "V1 满足 0.82".
  const QString item = verdict->item.empty() ? QString() : Q(verdict->item) + QLatin1Char(' ');
  return item + QString::fromUtf8(*fails ? "不满足 " : "满足 ") +
         Q(FormatFixed(verdict->ratio, Precision::Double, "0.00")) +
         (verdict->safetyGlassFails ? QStringLiteral("(须用安全玻璃)") : QString());
}

void ProjectTypesForm::FillTable() {
  filling_ = true;
  const int rows = static_cast<int>(session_.Project().types.size());
  const int current = table_->currentRow();
  table_->setRowCount(rows);
  // The stamps of all types at once (the ids looked at once).
  const std::vector<std::string> stamps = project::InputStamps(session_.Project());
  for (int r = 0; r < rows; ++r) FillRow(r, &stamps[static_cast<std::size_t>(r)]);
  if (rows > 0) table_->setCurrentCell(std::clamp(current, 0, rows - 1), 0);
  const bool any = rows > 0;
  copyButton_->setEnabled(any && !check_);
  deleteButton_->setEnabled(any && !check_);
  checkButton_->setEnabled(any && !check_);
  previewButton_->setEnabled(any && !check_);
  pdfButton_->setEnabled(any && !check_);
  filling_ = false;
}

namespace {

// Whether an elevation has bars of that kind (columns split by mullions,
// rows by transoms).
bool HasBars(const calc::ElevationNode& node, calc::NodeKind split) {
  if (node.kind == split) return true;
  return std::any_of(node.parts.begin(), node.parts.end(),
                     [split](const calc::ElevationNode& part) { return HasBars(part, split); });
}

}  // namespace

void ProjectTypesForm::FillRow(int row, const std::string* stamp) {
  // Setting the items is no edit of the user's.
  const bool wasFilling = filling_;
  filling_ = true;
  const project::Project& project = session_.Project();
  const auto at = static_cast<std::size_t>(row);
  const project::WindowType& type = project.types[at];
  // The kept result while it belongs to the inputs as they are.
  const project::TypeResult* result =
      project::HeldResult(type, stamp ? *stamp : project::InputStamp(project, at));
  auto set = [&](int column, const QString& text, bool editable, const QColor* colour = nullptr) {
    auto* item = new QTableWidgetItem(text);
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (editable) flags |= Qt::ItemIsEditable;
    item->setFlags(flags);
    if (colour) item->setForeground(*colour);
    table_->setItem(row, column, item);
  };
  set(kId, Q(type.id), true);
  QTableWidgetItem* idItem = table_->item(row, kId);
  idItem->setFlags(idItem->flags() | Qt::ItemIsUserCheckable);
  idItem->setCheckState(unticked_.contains(Q(type.id)) ? Qt::Unchecked : Qt::Checked);
  idItem->setToolTip(QStringLiteral("勾选的窗型列入计算书"));
  set(kName, Q(type.name), true);
  set(kCount, QString::number(type.count), true);
  set(kHeight, Q(type.design.wind.height), false);
  const bool computed = result && !result->refusal;
  set(kWk, computed ? Q(result->wk) : QString(), false);

  // A type checked by its elevation shows its governing pane, mullion and
  // transom in these columns.
  const calc::ElevationNode* root = type.elevation ? &type.elevation->root : nullptr;
  const struct {
    int column;
    bool present;
    const std::optional<project::PartVerdict>* verdict;
    const char* governing;
  } parts[] = {
      {kGlass, true, computed ? &result->glass : nullptr, "起控制作用的玻璃"},
      {kVertical, root ? HasBars(*root, calc::NodeKind::Columns) : type.design.vertical.has_value(),
       computed ? &result->vertical : nullptr, "起控制作用的竖梃"},
      {kHorizontal, root ? HasBars(*root, calc::NodeKind::Rows) : type.design.horizontal.has_value(),
       computed ? &result->horizontal : nullptr, "起控制作用的横梃"},
  };
  for (const auto& part : parts) {
    if (result && result->refusal && part.present) {
      set(part.column, QStringLiteral("拒绝计算"), false, &kFailColour);
      table_->item(row, part.column)->setToolTip(Q(*result->refusal));
      continue;
    }
    const project::PartVerdict* verdict = part.verdict && *part.verdict ? &**part.verdict : nullptr;
    bool fails = false;
    const QString text = VerdictText(verdict, &fails);
    set(part.column, part.present && !result ? QStringLiteral("未校核") : text, false,
        verdict ? (fails ? &kFailColour : &kPassColour) : nullptr);
    if (verdict && !verdict->item.empty()) {
      table_->item(row, part.column)
          ->setToolTip(QStringLiteral("窗型分格中%1:%2").arg(QString::fromUtf8(part.governing), Q(verdict->item)));
    }
  }
  filling_ = wasFilling;
}

void ProjectTypesForm::onItemChanged(QTableWidgetItem* item) {
  if (filling_ || !item) return;
  const int row = item->row();
  if (row < 0 || row >= static_cast<int>(session_.Project().types.size())) return;
  project::WindowType type = session_.Project().types[static_cast<std::size_t>(row)];
  const std::string text = S(item->text().trimmed());
  QString problem;
  // A tick: in or out of the 计算书.
  const bool ticked = item->checkState() == Qt::Checked;
  if (item->column() == kId && item->text() == Q(type.id) &&
      ticked == unticked_.contains(Q(type.id))) {
    if (ticked) {
      unticked_.remove(Q(type.id));
    } else {
      unticked_.insert(Q(type.id));
    }
    return;
  }
  switch (item->column()) {
    case kId: {
      const std::string idProblem = project::IdProblem(text);
      const int other = project::FindType(session_.Project(), text);
      if (!idProblem.empty()) {
        problem = Q(idProblem);
      } else if (other >= 0 && other != row) {
        problem = QStringLiteral("编号“%1”已有窗型使用").arg(Q(text));
      }
      type.id = text;
      break;
    }
    case kName:
      type.name = text;
      break;
    case kCount: {
      bool ok = false;
      // Full-width digits read as the digits they show.
      const int count = Q(NarrowNumberText(text)).toInt(&ok);
      if (!ok || count < 0) problem = QStringLiteral("“数量”应为不小于0的整数");
      type.count = count;
      break;
    }
    default:
      return;
  }
  if (!problem.isEmpty()) {
    ShowExclamation(this, problem + QStringLiteral(",请重新输入!"));
    FillRow(row);
    return;
  }
  // 名称 and 数量 do not change what the checks found: the session keeps
  // the result of inputs that stay as they were.
  filling_ = true;
  session_.SetType(row, std::move(type));
  filling_ = false;
  FillRow(row);
}

void ProjectTypesForm::onAdd() {
  const int row = session_.AddType();
  table_->setCurrentCell(row, kId);
}

void ProjectTypesForm::onCopy() {
  const int row = session_.CopyType(table_->currentRow());
  if (row >= 0) table_->setCurrentCell(row, kId);
}

void ProjectTypesForm::onDelete() {
  const int row = table_->currentRow();
  if (row < 0) return;
  session_.DeleteType(row);
}

void ProjectTypesForm::onLoadType(int row) {
  if (check_ || row < 0 || row >= static_cast<int>(session_.Project().types.size())) return;
  if (mainForm_) mainForm_->LoadProjectType(row);
}

std::vector<bool> ProjectTypesForm::ChosenTypes() const {
  std::vector<bool> chosen;
  for (const project::WindowType& t : session_.Project().types) chosen.push_back(!unticked_.contains(Q(t.id)));
  return chosen;
}

void ProjectTypesForm::onReportPreview() {
  if (mainForm_ && !check_) mainForm_->ShowProjectReport(ChosenTypes());
}

void ProjectTypesForm::onReportPdf() {
  if (mainForm_ && !check_) mainForm_->ExportProjectPdf(ChosenTypes());
}

void ProjectTypesForm::SetEditing(bool enabled) {
  for (QPushButton* b : {addButton_, copyButton_, deleteButton_, checkButton_, previewButton_, pdfButton_}) {
    b->setEnabled(enabled);
  }
  table_->setEditTriggers(enabled ? QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                                  : QAbstractItemView::NoEditTriggers);
}

void ProjectTypesForm::onCheckAll() {
  if (check_ || session_.Project().types.empty()) return;
  check_ = std::make_unique<Check>();
  check_->project = session_.Project();
  check_->clock.start();
  progress_->setRange(0, static_cast<int>(check_->project.types.size()));
  progress_->setValue(0);
  status_->setText(QStringLiteral("正在校核…"));
  SetEditing(false);
  Check* c = check_.get();
  c->worker = std::thread([c] {
    project::BatchOptions options;
    options.done = &c->done;
    options.cancel = &c->cancel;
    c->result = Runner()(c->project, options);
    c->finished = true;
  });
  poll_->start();
}

void ProjectTypesForm::onCancelCheck() {
  if (check_) check_->cancel = true;
}

void ProjectTypesForm::PollCheck() {
  if (!check_) return;
  progress_->setValue(static_cast<int>(check_->done.load()));
  if (check_->clock.elapsed() >= kProgressAfterMs && !check_->finished) {
    progress_->show();
    cancelButton_->show();
  }
  if (check_->finished) FinishCheck();
}

void ProjectTypesForm::FinishCheck() {
  poll_->stop();
  check_->worker.join();
  std::unique_ptr<Check> c = std::move(check_);
  progress_->hide();
  cancelButton_->hide();

  // The results go to the types they were made for.
  int refused = 0, failing = 0;
  filling_ = true;
  // A result belongs to the inputs of the copy the check read: a type
  // changed meanwhile (保存到项目 of the parameter window, 工程信息's
  // storeys) keeps none (the ids looked at once).
  const std::vector<std::string> stamps = project::InputStamps(c->project);
  const std::vector<std::string> now = project::InputStamps(session_.Project());
  for (std::size_t i = 0; i < c->result.types.size() && !c->discard; ++i) {
    project::TypeOutcome& outcome = c->result.types[i];
    const int row = static_cast<int>(i);
    if (i >= now.size() || session_.Project().types[i].id != outcome.id || now[i] != stamps[i]) {
      continue;
    }
    if (outcome.check.refusal) ++refused;
    // A type checked by its elevation fails with any of its bars and panes.
    bool fails = outcome.check.window && !outcome.check.window->ok;
    for (const calc::CheckList* checks :
         {&outcome.check.windGlass.checks,
          outcome.check.vertical ? &outcome.check.vertical->checks : nullptr,
          outcome.check.horizontal ? &outcome.check.horizontal->checks : nullptr}) {
      if (checks && !calc::AllChecksPass(*checks)) fails = true;
    }
    if (fails && !outcome.check.refusal) ++failing;
    session_.SetResult(row, std::move(outcome.check), &stamps[i]);
  }
  filling_ = false;
  SetEditing(true);
  FillTable();
  QString text = QStringLiteral("已校核 %1/%2 个窗型").arg(c->result.types.size()).arg(c->project.types.size());
  if (c->result.cancelled) text += QStringLiteral("(已取消)");
  text += QStringLiteral(",不满足 %1 个,拒绝计算 %2 个").arg(failing).arg(refused);
  status_->setText(text);
}

}  // namespace nq::ui
