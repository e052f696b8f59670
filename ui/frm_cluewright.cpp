#include "frm_cluewright.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "clue_box.h"
#include "file_error.h"
#include "form_fonts.h"
#include "form_layout.h"
#include "frm_about.h"
#include "hint_menu.h"
#include "history_commands.h"
#include "in_place_typing.h"
#include "letter_box.h"
#include "letter_caption.h"
#include "letter_highlight.h"
#include "letter_keys.h"
#include "lexicon_file.h"
#include "message_box.h"
#include "picture_clue.h"
#include "puzzle_file.h"
#include "puzzle_keeper.h"
#include "qt_text.h"
#include "solution_places.h"
#include "solved_check.h"
#include "twin_scroll.h"
#include "twips.h"
#include "virtual_store.h"

namespace cluewright::ui {
namespace {

using cluewright::kLetterCount;

constexpr int kClientWidthTwips = 8160;
constexpr int kClientHeightTwips = 4545;
constexpr int kButtonsBottomTwips = 4080 + 315;
constexpr qreal kCourierPoints = 9.75;
constexpr qreal kCaptionPoints = 8.25;
constexpr char kHelpContextProperty[] = "HelpContextID";
constexpr int kWindowHelpContext = 1002;
constexpr int kHelpCommandHelpContext = 1001;
constexpr int kHintsHelpContext = 1003;

QColor ResolveColor(cluewright::Color color, const QPalette& palette) {
  if (!cluewright::IsSystemColor(color)) {
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
  }
  switch (cluewright::SystemColorNumber(color)) {
    case cluewright::SystemColorNumber(cluewright::kTextBoxBackground):
      return palette.color(QPalette::Base);
    case cluewright::SystemColorNumber(cluewright::kButtonFace):
      return palette.color(QPalette::Button);
    default:
      return palette.color(QPalette::Window);
  }
}

// Every clue keystroke sets all 26 boxes' colours, nearly always to what they have; a new
// palette would send change events and a repaint, and even building one to compare costs more
// than the rest of the keystroke's work on the box.
void SetBaseColor(QWidget& widget, const QColor& color) {
  const QPalette& held = widget.palette();
  const auto has = [&](QPalette::ColorGroup group) {
    return held.color(group, QPalette::Base) == color;
  };
  if (has(QPalette::Active) && has(QPalette::Inactive) && has(QPalette::Disabled)) return;
  QPalette palette = held;
  palette.setColor(QPalette::Base, color);
  widget.setPalette(palette);
}

// The document keeps its own paragraph and line separators; toPlainText would also turn
// non-breaking spaces into spaces, which the clue must keep.
std::u16string WithNewlines(std::u16string text) {
  std::replace_if(
      text.begin(), text.end(), [](char16_t c) { return c == u'\u2029' || c == u'\u2028'; }, u'\n');
  return text;
}

std::u16string PlainTextOf(const QPlainTextEdit& box) {
  return WithNewlines(forms::ToU16(box.document()->toRawText()));
}

QPlainTextEdit* DressTextBox(QPlainTextEdit* box, const char* name, const QRect& geometry) {
  box->setObjectName(QString::fromLatin1(name));
  box->setGeometry(geometry);
  box->setFont(CourierFont(kCourierPoints));
  box->setPlainText(QString::fromLatin1(name));
  box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Tab would otherwise be typed into the box.
  box->setTabChangesFocus(true);
  return box;
}

template <typename Label = QLabel>
Label* NewCaption(QWidget* client, const QString& name, const QString& caption,
                  const QRect& geometry, const QFont& font) {
  // A 9.75-point letter is taller than its 13-pixel label; set on the label's bottom, the
  // access key's underline stays inside, in the font's descent.
  auto* label = new Label(client);
  DressLabel(label, name, geometry,
             {.alignment = Qt::AlignLeft | Qt::AlignBottom,
              .plain_text = false,
              .fills_background = false});
  label->setText(caption);
  label->setFont(font);
  return label;
}

QAction* AddItem(QMenu* menu, const char* name, const QString& caption) {
  QAction* item = menu->addAction(caption);
  item->setObjectName(QString::fromLatin1(name));
  return item;
}

void AddSeparator(QMenu* menu, const char* name) {
  menu->addSeparator()->setObjectName(QString::fromLatin1(name));
}

// The file's path and the system's reason, or for anything else (out of memory on a huge file,
// say) what is known of it.
QString FailureText(const QString& failure, const std::string& target_path,
                    const std::exception& error) {
  std::string path = target_path;
  QString reason;
  if (const auto* file_error = dynamic_cast<const textfile::FileError*>(&error)) {
    path = file_error->path();
    reason = QString::fromLocal8Bit(file_error->reason());
  } else if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) {
    reason = QStringLiteral("Not enough memory");
  } else {
    reason = QString::fromLocal8Bit(error.what());
  }
  return QStringLiteral("%1 \"%2\":\n%3.").arg(failure, QString::fromLocal8Bit(path), reason);
}

int HelpContextOf(const QObject& holder) { return holder.property(kHelpContextProperty).toInt(); }

}  // namespace

frmCluewright::frmCluewright(const Services& services, QWidget* parent)
    : QMainWindow(parent), services_(services) {
  setObjectName(QStringLiteral("frmCluewright"));
  setWindowTitle(forms::ToQString(cluewright::kTitlePlain));
  setProperty(kHelpContextProperty, kWindowHelpContext);

  auto* client = new QWidget(this);
  client->setBackgroundRole(QPalette::Button);
  client->setAutoFillBackground(true);
  setCentralWidget(client);
  CreateTextBoxes(client);
  CreateLetters(client);
  if (services_.hints) aids_.CreateCounts(client);
  CreateButtons(client);
  CreateStatusLine();
  CreateMenus();
  InstallHelpKeys();
  InstallMenuKey();
  ChainTabOrder();
  // Buttons grown for a large desktop font keep the designed margin below them.
  const int below_buttons = TwipsToPixels(kClientHeightTwips - kButtonsBottomTwips);
  const int client_height =
      std::max(TwipsToPixels(kClientHeightTwips), FitButtonRow(buttons_) + below_buttons);
  resize(TwipsToPixels(kClientWidthTwips),
         client_height + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());

  RunLoadStep();
  history_->Start(model_);
  keeper_->LookForLeftCopy();
}

frmCluewright::~frmCluewright() { keeper_->Flush(); }

bool frmCluewright::Solving() const {
  return (hints_ != nullptr && hints_->Solving()) || (solved_ != nullptr && solved_->Running());
}

void frmCluewright::CreateTextBoxes(QWidget* client) {
  NewCaption(client, QStringLiteral("Label1"), QStringLiteral("Clue"),
             TwipsRect(180, 180, 555, 195), SansSerifFont(kCaptionPoints, true));
  // One character of the clue is one byte of the save file.
  txtClue = DressTextBox(new ClueBox(cluewright::kMaxClueBytes, client), "txtClue",
                         TwipsRect(180, 360, 7755, 1095));
  txtClue->setAccessibleName(QStringLiteral("Clue"));
  // The puzzle's history undoes typing in the clue along with every other step.
  txtClue->setUndoRedoEnabled(false);
  connect(txtClue->document(), &QTextDocument::contentsChange, this,
          &frmCluewright::txtClue_ContentsChange);
  connect(txtClue, &QPlainTextEdit::textChanged, this, &frmCluewright::txtClue_Change);

  NewCaption(client, QStringLiteral("Label2"), QStringLiteral("Solution"),
             TwipsRect(180, 1680, 1335, 195), SansSerifFont(kCaptionPoints, true));
  txtSolution =
      DressTextBox(new QPlainTextEdit(client), "txtSolution", TwipsRect(180, 1860, 7755, 1095));
  txtSolution->setAccessibleName(QStringLiteral("Solution"));
  txtSolution->setReadOnly(true);
  txtSolution->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  txtSolution->setFocusPolicy(Qt::ClickFocus);
  SetBaseColor(*txtSolution, ResolveColor(cluewright::kButtonFace, palette()));

  in_place_ = new InPlaceTyping(
      *this, [this]() -> const std::u16string& { return ReadClue().Text(); }, txtSolution,
      txtLetter, this);
  highlight_ = std::make_unique<LetterHighlight>(txtClue, txtSolution, lblLetter, txtLetter);
  twin_ = new TwinScroll(txtClue, txtSolution, this);
  connect(twin_, &TwinScroll::Scrolled, this, [this](bool clue, bool solution) {
    highlight_->Scrolled(clue, solution);
    UpdateHighlight();
  });
  for (QPlainTextEdit* box : {txtClue, txtSolution}) {
    connect(box, &QPlainTextEdit::cursorPositionChanged, this, &frmCluewright::UpdateHighlight);
  }
}

void frmCluewright::CreateLetters(QWidget* client) {
  const QFont font = CourierFont(kCourierPoints);
  for (int i = 0; i < kLetterCount; ++i) {
    const QChar letter(u'A' + i);
    lblLetter[i] = NewCaption<LetterCaption>(client, QStringLiteral("lblLetter%1").arg(i),
                                             QStringLiteral("&") + letter,
                                             TwipsRect(240 + 300 * i, 3180, 195, 195), font);
    auto* box = new LetterBox(client);
    box->setObjectName(QStringLiteral("txtLetter%1").arg(i));
    box->setGeometry(TwipsRect(180 + 300 * i, 3420, 255, 315));
    box->setFont(font);
    lblLetter[i]->setBuddy(box);
    connect(box, &QLineEdit::textChanged, this, [this, i] { txtLetter_Change(i); });
    txtLetter[i] = box;
  }
}

void frmCluewright::CreateButtons(QWidget* client) {
  struct Button {
    const char* name;
    const char* caption;
    int left;
    void (frmCluewright::*click)();
  };
  static constexpr Button kButtons[] = {
      {"cmdSave", "Save", 180, &frmCluewright::cmdSave_Click},
      {"cmdLoad", "Load", 960, &frmCluewright::cmdLoad_Click},
      {"cmdClear", "Clear", 1740, &frmCluewright::cmdClear_Click},
      {"cmdExit", "Exit", 2520, &frmCluewright::cmdExit_Click},
  };
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    auto* button = new QPushButton(QString::fromLatin1(kButtons[i].caption), client);
    button->setObjectName(QString::fromLatin1(kButtons[i].name));
    button->setGeometry(TwipsRect(kButtons[i].left, 4080, 735, 315));
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, kButtons[i].click);
    buttons_[i] = button;
  }
}

// The hints speak here rather than in message boxes, which would stop the user's work.
void frmCluewright::CreateStatusLine() {
  lblStatus = new QLabel(statusBar());
  lblStatus->setObjectName(QStringLiteral("lblStatus"));
  lblStatus->setAccessibleName(QStringLiteral("Status"));
  lblStatus->setTextFormat(Qt::PlainText);
  statusBar()->addWidget(lblStatus, 1);
  connect(qobject_cast<ClueBox*>(txtClue), &ClueBox::Refused, lblStatus, &QLabel::setText);

  history_ = new HistoryCommands(
      *this, [this](const std::function<void()>& writes) { RunBatch(writes); }, lblStatus, this);
  keeper_ = new PuzzleKeeper(*this, services_.state_folder, this);
  connect(keeper_, &PuzzleKeeper::Trouble, lblStatus, &QLabel::setText);
  connect(keeper_, &PuzzleKeeper::Found, this, &frmCluewright::OfferLeftPuzzle);
  if (!services_.hints) return;
  hints_ =
      new HintMenu({this, *this, txtClue, txtSolution, txtLetter, lblStatus, history_->Runner()},
                   services_.solver, services_.message_box, this);
  solved_ = new SolvedCheck(services_.solver, this);
  connect(solved_, &SolvedCheck::Solved, lblStatus, &QLabel::setText);
}

// Undoing the fresh start brings the puzzle back as one step.
void frmCluewright::OfferLeftPuzzle(const PuzzleSnapshot& puzzle, qint64 written_seconds) {
  if (!history_->history().OfferAtStart("Fresh Start", puzzle)) return;
  const QString time =
      QDateTime::fromSecsSinceEpoch(written_seconds).toString(QStringLiteral("HH:mm"));
  lblStatus->setText(
      QStringLiteral("Your unsaved puzzle from %1 is kept. Ctrl+Z brings it back.").arg(time));
}

QMenu* frmCluewright::AddMenu(const char* name, const QString& caption) {
  QMenu* menu = menuBar()->addMenu(caption);
  menu->menuAction()->setObjectName(QString::fromLatin1(name));
  const QKeyCombination key = QKeySequence::mnemonic(caption)[0];
  const int index = static_cast<int>(key.key()) - Qt::Key_A;
  if (index >= 0 && index < kLetterCount) menu_letter_[index] = true;
  return menu;
}

void frmCluewright::CreateMenus() {
  QMenu* file = AddMenu("mnuFile", QStringLiteral("&File"));
  connect(AddItem(file, "mnuFileSave", QStringLiteral("&Save")), &QAction::triggered, this,
          &frmCluewright::cmdSave_Click);
  connect(AddItem(file, "mnuFileLoad", QStringLiteral("&Load")), &QAction::triggered, this,
          &frmCluewright::cmdLoad_Click);
  AddSeparator(file, "mnuFileSpace01");
  connect(AddItem(file, "mnuFileClear", QStringLiteral("&Clear")), &QAction::triggered, this,
          &frmCluewright::cmdClear_Click);
  AddSeparator(file, "mnuFileSpace02");
  connect(AddItem(file, "mnuFileExit", QStringLiteral("E&xit")), &QAction::triggered, this,
          &frmCluewright::cmdExit_Click);
  auto pictures = services_.picture_reader;
  pictures.is_word = solver::DictionaryWords(services_.solver.words());
  (new PictureClue(*this, *this, std::move(pictures), history_->Runner()))->Install(*file);

  history_->Fill(AddMenu("mnuEdit", QStringLiteral("&Edit")));

  if (hints_ != nullptr) {
    hints_->Fill(AddMenu("mnuSolve", QStringLiteral("&Solve")), kHintsHelpContext);
  }

  QMenu* help = AddMenu("mnuHelp", QStringLiteral("&Help"));
  QAction* contents = AddItem(help, "mnuHelpCluewright", QStringLiteral("&Cluewright Help..."));
  contents->setProperty(kHelpContextProperty, kHelpCommandHelpContext);
  connect(contents, &QAction::triggered, this, &frmCluewright::mnuHelpCluewright_Click);
  AddSeparator(help, "mnuHelpSpace01");
  connect(AddItem(help, "mnuHelpAbout", QStringLiteral("&About Cluewright...")),
          &QAction::triggered, this, &frmCluewright::mnuHelpAbout_Click);
}

// Labels take no focus, and setTabOrder ignores a widget that takes none, so only the boxes
// and buttons are chained. The solution box is in the chain but Tab skips it (click focus).
void frmCluewright::ChainTabOrder() {
  std::vector<QWidget*> order{txtClue, txtSolution};
  order.insert(order.end(), txtLetter.begin(), txtLetter.end());
  order.insert(order.end(), buttons_.begin(), buttons_.end());
  for (std::size_t i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);
  for (QWidget* control : order) control->installEventFilter(this);
}

// F1 asks for the topic of the item highlighted in an open menu or, when that item has none,
// for the window's.
void frmCluewright::InstallHelpKeys() {
  auto* in_window = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(in_window, &QShortcut::activated, this, [this] { help_.ShowHelp(HelpContextOf(*this)); });
  for (QMenu* menu : menuBar()->findChildren<QMenu*>()) {
    auto* in_menu = new QShortcut(QKeySequence(Qt::Key_F1), menu);
    connect(in_menu, &QShortcut::activated, menu, [this, menu] {
      const QAction* item = menu->activeAction();
      const int item_context = item != nullptr ? HelpContextOf(*item) : 0;
      menu->close();
      help_.ShowHelp(item_context != 0 ? item_context : HelpContextOf(*this));
    });
  }
}

// F10 opens the first menu, as in other desktop programs; Alt alone is left to the style.
void frmCluewright::InstallMenuKey() {
  auto* key = new QShortcut(QKeySequence(Qt::Key_F10), this);
  connect(key, &QShortcut::activated, this, [this] {
    const QList<QAction*> menus = menuBar()->actions();
    if (!menus.isEmpty()) menuBar()->setActiveAction(menus.front());
  });
}

void frmCluewright::RunLoadStep() {
  SetClueText({});
  SetSolutionText({});
  mstrSaveFile = services_.save_target;
  SetTitle(cluewright::kTitlePlain);
}

// The document reports each edit before the box reports the change, so the clue held is patched
// by the edit's own characters instead of being read whole again.
void frmCluewright::txtClue_ContentsChange(int position, int removed, int added) {
  highlight_->ClueEdited(position, removed, added);
  if (!clue_read_) return;
  // A whole new text is reported with the document's closing separator counted in; it is
  // simpler read whole than patched.
  const int length = txtClue->document()->characterCount() - 1;
  if (position < 0 || removed < 0 || added < 0 || position + added > length) {
    clue_read_ = false;
    return;
  }
  QTextCursor inserted(txtClue->document());
  inserted.setPosition(position);
  inserted.setPosition(position + added, QTextCursor::KeepAnchor);
  clue_read_ = clue_.Edit(static_cast<std::size_t>(position), static_cast<std::size_t>(removed),
                          WithNewlines(forms::ToU16(inserted.selectedText()))) &&
               clue_.Text().size() == static_cast<std::size_t>(length);
}

void frmCluewright::txtClue_Change() {
  if (hints_ != nullptr) hints_->PuzzleChanged();
  if (solved_ != nullptr) solved_->ClueChanged();
  ++changes_running_;
  model_.ClueChanged();
  --changes_running_;
  if (services_.hints && changes_running_ == 0) {
    aids_.ClueChanged(ReadClue().Counts());
    aids_.LettersChanged();
  }
}

// A clue edit empties boxes as nested changes; the marks follow once, when the outermost ends.
void frmCluewright::txtLetter_Change(int index) {
  if (hints_ != nullptr) hints_->PuzzleChanged();
  if (solved_ != nullptr) solved_->LettersChanged();
  ++changes_running_;
  model_.LetterChanged(index);
  --changes_running_;
  if (services_.hints && changes_running_ == 0) {
    aids_.LettersChanged();
    CheckSolved(index);
  }
}

// Only a box that fills can make the puzzle solved; the solve, when one is needed, runs on a
// worker.
void frmCluewright::CheckSolved(int index) {
  if (solved_ == nullptr || txtLetter.at(index)->text().isEmpty() || batch_) return;
  const auto& counts = ReadClue().Counts();
  std::array<std::u16string, kLetterCount> letters;
  std::uint32_t used = 0;
  for (int i = 0; i < kLetterCount; ++i) {
    letters[i] = GetLetterText(i);
    if (counts[i] > 0) used |= 1U << i;
  }
  solved_->Check(ReadClue().Text(), used, letters);
}

const ClueText& frmCluewright::ReadClue() const {
  if (!clue_read_) {
    clue_.Reset(PlainTextOf(*txtClue));
    clue_read_ = true;
  }
  return clue_;
}

std::u16string frmCluewright::GetClueText() const { return ReadClue().Text(); }

void frmCluewright::SetClueText(const std::u16string& text) {
  highlight_->DropMarks(true, false);
  txtClue->setPlainText(forms::ToQString(text));
}

// An edit in place keeps the rest of the clue laid out, and leaves the cursor after it, where
// the user can see what came back.
void frmCluewright::ReplaceClueText(std::size_t position, std::size_t removed,
                                    const std::u16string& inserted) {
  QTextCursor cursor(txtClue->document());
  cursor.setPosition(static_cast<int>(position));
  cursor.setPosition(static_cast<int>(position + removed), QTextCursor::KeepAnchor);
  cursor.insertText(forms::ToQString(inserted));
  txtClue->setTextCursor(cursor);
}

std::u16string frmCluewright::GetLetterText(int index) const {
  return forms::ToU16(txtLetter.at(index)->text());
}

void frmCluewright::SetLetterText(int index, const std::u16string& text) {
  txtLetter.at(index)->setText(forms::ToQString(text));
}

void frmCluewright::SetLetterLabelEnabled(int index, bool enabled) {
  lblLetter.at(index)->setEnabled(enabled);
}

void frmCluewright::SetLetterBoxEnabled(int index, bool enabled) {
  txtLetter.at(index)->setEnabled(enabled);
}

void frmCluewright::SetLetterBoxBackColor(int index, cluewright::Color color) {
  SetBaseColor(*txtLetter.at(index), ResolveColor(color, palette()));
}

// The window sets no colour of its own, so it has the button face's.
cluewright::Color frmCluewright::GetWindowBackColor() const { return cluewright::kButtonFace; }

// The model renders once, when the outermost change report ends, so each edit sets the box once.
void frmCluewright::SetSolutionText(const std::u16string& text) {
  if (batch_) {
    batch_solution_ = text;
    return;
  }
  highlight_->DropMarks(false, true);
  twin_->Hold([&] { in_place_->ShowSolution(forms::ToQString(text)); });
  UpdateHighlight();
}

void frmCluewright::UpdateHighlight() {
  if (batch_ || highlight_ == nullptr || highlight_due_) return;
  highlight_due_ = true;
  QMetaObject::invokeMethod(this, &frmCluewright::ShowHighlight, Qt::QueuedConnection);
}

void frmCluewright::ShowHighlight() {
  highlight_due_ = false;
  if (batch_ || highlight_ == nullptr) return;
  const std::u16string& clue = ReadClue().Text();
  const SolutionPlaces places = in_place_->Places(clue);
  int letter = -1;
  if (highlight_source_ == txtClue) {
    const QTextCursor cursor = txtClue->textCursor();
    letter = CipherLetterAtCursor(clue, static_cast<std::size_t>(cursor.selectionStart()));
  } else if (highlight_source_ == txtSolution) {
    letter = CipherLetterAtCursor(clue, in_place_->CursorClueIndex());
  } else {
    const auto box = std::find(txtLetter.begin(), txtLetter.end(), highlight_source_);
    if (box != txtLetter.end()) letter = static_cast<int>(box - txtLetter.begin());
  }
  if (letter >= 0 && !txtLetter[letter]->isEnabled()) letter = -1;
  highlight_->Show(letter, clue, places);
}

// Laying out a long solution costs far more than rendering it, so a command that writes many
// boxes shows only the last rendering.
void frmCluewright::RunBatch(const std::function<void()>& writes) {
  batch_ = true;
  batch_solution_.reset();
  try {
    writes();
  } catch (...) {
    batch_ = false;
    throw;
  }
  batch_ = false;
  if (batch_solution_) SetSolutionText(*std::exchange(batch_solution_, std::nullopt));
}

void frmCluewright::SetTitle(const std::u16string& text) {
  setWindowTitle(forms::ToQString(text));
  keeper_->TitleSet(text);
}

// The file named is the one used: the user's own copy where the program's folder refuses them.
void frmCluewright::cmdSave_Click() {
  if (RunFileCommand(QStringLiteral("The puzzle could not be saved to"), &cluewright::SavePuzzle)) {
    Say(QStringLiteral("Saved to %1.")
            .arg(QString::fromLocal8Bit(textfile::FileForReading(mstrSaveFile))));
  }
}

void frmCluewright::cmdLoad_Click() {
  const std::string file = textfile::FileForReading(mstrSaveFile);
  std::error_code error;
  if (std::filesystem::symlink_status(file, error).type() ==
      std::filesystem::file_type::not_found) {
    Say(QStringLiteral("There is no saved puzzle yet: no file at %1.")
            .arg(QString::fromLocal8Bit(file)));
    return;
  }
  bool loaded = false;
  RunStep(QStringLiteral("Load"), [&] {
    loaded = RunFileCommand(QStringLiteral("The puzzle could not be loaded from"),
                            &cluewright::LoadPuzzle);
  });
  if (loaded) Say(QStringLiteral("Loaded from %1.").arg(QString::fromLocal8Bit(file)));
}

void frmCluewright::Say(const QString& text) { lblStatus->setText(text); }

void frmCluewright::RunStep(const QString& name, const std::function<void()>& command) {
  history_->RunStep(name, command);
}

bool frmCluewright::RunFileCommand(const QString& failure,
                                   void (*command)(PuzzleView&, const textfile::SaveTarget&)) {
  try {
    command(*this, mstrSaveFile);
    return true;
  } catch (const std::exception& error) {
    services_.message_box.Warn(this, FailureText(failure, mstrSaveFile.path, error));
    return false;
  }
}

void frmCluewright::cmdClear_Click() {
  RunStep(QStringLiteral("Clear"), [this] { model_.ClearPuzzle(); });
}

// Ends the event loop without closing any window, so nothing asks or unloads; the puzzle is kept
// for the next start first.
void frmCluewright::cmdExit_Click() {
  keeper_->Flush();
  QCoreApplication::exit(0);
}

// The item's own number, read at the click, decides the topic.
void frmCluewright::mnuHelpCluewright_Click() {
  const auto* item = findChild<QAction*>(QStringLiteral("mnuHelpCluewright"));
  help_.ShowHelp(HelpContextOf(*item));
}

void frmCluewright::mnuHelpAbout_Click() {
  frmAbout box(services_.app, services_.registry, services_.launcher, services_.message_box, this);
  box.exec();
}

bool frmCluewright::eventFilter(QObject* watched, QEvent* event) {
  // A text box would take Undo and Redo for its own typing; they are the puzzle's everywhere.
  if (event->type() == QEvent::ShortcutOverride &&
      HistoryCommands::IsHistoryKey(*static_cast<QKeyEvent*>(event))) {
    return true;
  }
  if ((event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
      HandleAltKey(static_cast<QKeyEvent*>(event))) {
    return true;
  }
  if (event->type() == QEvent::KeyPress &&
      HandleLetterKey(watched, static_cast<QKeyEvent*>(event))) {
    return true;
  }
  if (event->type() == QEvent::FocusIn &&
      (watched == txtClue || watched == txtSolution ||
       std::find(txtLetter.begin(), txtLetter.end(), watched) != txtLetter.end())) {
    highlight_source_ = watched;
    UpdateHighlight();
  }
  return QMainWindow::eventFilter(watched, event);
}

// The arrow keys, Home and End walk the row of letter boxes rather than one box's one character.
bool frmCluewright::HandleLetterKey(QObject* watched, QKeyEvent* event) {
  const auto box = std::find(txtLetter.begin(), txtLetter.end(), watched);
  if (box == txtLetter.end()) return false;
  const int from = static_cast<int>(box - txtLetter.begin());
  const int to = LetterBoxForKey(txtLetter, from, *event);
  if (to < 0) return false;
  if (to != from) {
    txtLetter[to]->setFocus(Qt::TabFocusReason);
  } else {
    txtLetter[to]->selectAll();
  }
  return true;
}

// Alt with a key, seen by the focused control before and after Qt looks for a shortcut.
bool frmCluewright::HandleAltKey(QKeyEvent* event) {
  if (!event->modifiers().testFlag(Qt::AltModifier)) return false;
  const int index = event->key() - Qt::Key_A;
  const bool access_key = event->modifiers() == Qt::AltModifier && index >= 0 &&
                          index < kLetterCount && menu_letter_[index];
  // Qt would alternate between a menu title and a label sharing the key; an available
  // letter wins, and an unavailable one leaves the key to the menu.
  if (access_key && lblLetter[index]->isEnabled()) {
    if (event->type() == QEvent::ShortcutOverride) {
      event->accept();
    } else {
      txtLetter[index]->setFocus(Qt::ShortcutFocusReason);
    }
    return true;
  }
  // A press that reaches the control found no access key to fire; it must not type.
  return event->type() == QEvent::KeyPress && !event->text().isEmpty();
}

void frmCluewright::closeEvent(QCloseEvent* event) {
  keeper_->Flush();
  QMainWindow::closeEvent(event);
}

void frmCluewright::showEvent(QShowEvent* event) {
  if (!centred_) {
    centred_ = true;
    CentreOnScreen(*this);
  }
  QMainWindow::showEvent(event);
}

}  // namespace cluewright::ui
