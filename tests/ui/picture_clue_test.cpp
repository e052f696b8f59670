// The clue from a picture in the main window: read off the GUI thread, checked in the dialog,
// put into the puzzle only when the user accepts it.
#include "picture_clue.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>
#include <csignal>

#include "dlg_picture_clue.h"
#include "frm_cluewright.h"
#include "picture_page_view.h"
#include "window_services.h"

namespace cluewright {
namespace {

constexpr int kH = 7;
// What the reader is expected to return for screen.png, character for character, including the
// spaces and the full stop.
const QString kScreenClue =
    QStringLiteral("VDMMT UF PDKHC DFG CSCMTRFC KHDMHK BREFHUFW HPC VRFHPK.");
const QString kScreen = QStringLiteral(PICTURE_DATA "/screen.png");

// Owns the main window with a picture reader of the test's choosing. The window is declared last
// and so goes first, while the services and the folder it was built on still exist.
class Fixture {
 public:
  // By default the tests run the real reader with its model; movingOnStopsTheReaderAtOnce passes a
  // small script instead.
  explicit Fixture(picture::PictureReader reader = {PICTURE_READER, PICTURE_MODEL, {}, {}})
      : services_(folder_.path().toStdString()) {
    // Has to be set before the window is built from these services on the next line.
    services_.services.picture_reader = std::move(reader);
    window_ = std::make_unique<ui::frmCluewright>(services_.services);
    window_->show();
  }
  ui::frmCluewright& window() { return *window_; }
  template <typename T>
  T* Find(const QString& name) {
    // Gives null when there is no such control, which is how the tests see that the dialog is
    // gone. The dialog is found this way because it is a child of the window.
    return window_->findChild<T*>(name);
  }
  ui::dlgPictureClue* Dialog() { return Find<ui::dlgPictureClue>("dlgPictureClue"); }
  // The dialog once the reading is in it.
  ui::dlgPictureClue* ReadDialog() {
    // Runs the event loop while it waits, and looks the dialog up afresh each time, as it may
    // close meanwhile. A failed reading ends the wait too, since it also changes the status; the
    // result is null only after 20 seconds without either.
    if (!QTest::qWaitFor(
            [this] {
              auto* d = Dialog();
              // Compares with the exact wording of the status, so a change to that text in the
              // dialog has to be made here as well, or the wait ends too early.
              return d && d->findChild<QLabel*>("lblStatus")->text() != "Reading the picture...";
            },
            20'000)) {
      return nullptr;
    }
    return Dialog();
  }
  QString Clue() { return Find<QPlainTextEdit>("txtClue")->toPlainText(); }
  // Leaves window_ null, so no other method that reaches the window may be called after it.
  void CloseWindow() { window_.reset(); }
  ui::PictureClue& Picture() { return *window_->findChild<ui::PictureClue*>(); }

 private:
  QTemporaryDir folder_;
  test::WindowServices services_;
  std::unique_ptr<ui::frmCluewright> window_;
};

}  // namespace

class PictureClueTest : public QObject {
  Q_OBJECT

 private slots:
  void openPictureMenuAsksForAFileWithoutBlocking() {
    Fixture f;
    // A file dialog with an event loop of its own would keep trigger() from returning; the test
    // gets to the next line because the dialog is merely shown.
    f.Find<QAction>("mnuFileOpenPicture")->trigger();
    QTRY_VERIFY(f.Find<QWidget>("dlgOpenPicture") &&
                f.Find<QWidget>("dlgOpenPicture")->isVisible());
  }

  void acceptedReadingBecomesTheClueAndTheHintAGuess() {
    Fixture f;
    f.Picture().ReadFile(kScreen);
    QVERIFY(f.Dialog());  // open at once, while reading
    auto* dialog = f.ReadDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->findChild<QTextEdit*>("txtRead")->toPlainText(), kScreenClue);
    auto* hint = dialog->findChild<QCheckBox*>("chkHint");
    QVERIFY(hint->isVisible() && hint->isChecked());
    // The hint says that T stands under H, so accepting it has to put T into box 7 further down.
    QVERIFY(hint->text().contains("T under H"));
    QVERIFY(f.Clue().isEmpty());  // nothing changes before the user accepts
    QTest::mouseClick(dialog->findChild<QPushButton*>("cmdUse"), Qt::LeftButton);
    QCOMPARE(f.Clue(), kScreenClue);
    QCOMPARE(f.Find<QLineEdit>(QStringLiteral("txtLetter%1").arg(kH))->text(), "T");
    // The window reacted as to typing: the solution shows the guess.
    QVERIFY(f.Find<QPlainTextEdit>("txtSolution")->toPlainText().contains("T"));
  }

  void correctionsAndADeclinedHintAreWhatIsUsed() {
    Fixture f;
    f.Picture().ReadFile(kScreen);
    auto* dialog = f.ReadDialog();
    QVERIFY(dialog);
    // Stands for the user's corrections: the edited text has to reach the puzzle, not what the
    // reader returned.
    dialog->findChild<QTextEdit*>("txtRead")->setPlainText("ABC DEF");
    dialog->findChild<QCheckBox*>("chkHint")->setChecked(false);
    dialog->accept();
    QCOMPARE(f.Clue(), QStringLiteral("ABC DEF"));
    QVERIFY(f.Find<QLineEdit>(QStringLiteral("txtLetter%1").arg(kH))->text().isEmpty());
  }

  void badPictureIsToldAndThePuzzleStaysAsItWas() {
    Fixture f;
    f.window().SetClueText(u"XYZ");
    QTemporaryDir scratch;
    // The name says PNG but the content is plain text, so the reading has to fail on the content.
    const QString bad = scratch.filePath("clue.png");
    QFile file(bad);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a picture\n");
    // Closing writes out the buffered bytes before the reader opens the file.
    file.close();
    f.Picture().ReadFile(bad);
    auto* dialog = f.ReadDialog();
    QVERIFY(dialog);
    QVERIFY(dialog->findChild<QLabel*>("lblStatus")->text().contains("not a picture"));
    QVERIFY(!dialog->findChild<QPushButton*>("cmdUse")->isEnabled());
    dialog->reject();
    QCOMPARE(f.Clue(), QStringLiteral("XYZ"));
  }

  void readingDroppedOnceTheDialogIsClosed() {
    Fixture f;
    f.Picture().ReadFile(kScreen);
    // Follows at once, with no event loop run in between, so the reading cannot have been
    // delivered to the dialog yet.
    f.Dialog()->reject();
    QTRY_VERIFY(!f.Dialog());
    QTest::qWait(3000);  // long enough for the reading to come back
    QVERIFY(!f.Dialog());
    QVERIFY(f.Clue().isEmpty());
  }

  // A reader that never answers: its process id is left in its model folder.
  void movingOnStopsTheReaderAtOnce_data() {
    // 0 presses Cancel, 1 starts another picture and 2 closes the window, as the branches in the
    // test below read it.
    QTest::addColumn<int>("how");
    QTest::addRow("Cancel") << 0;
    QTest::addRow("a new picture") << 1;
    QTest::addRow("the window closed") << 2;
  }
  void movingOnStopsTheReaderAtOnce() {
    QFETCH(int, how);
    QTemporaryDir models;
    const std::string folder = models.path().toStdString();
    {
      QFile model(models.filePath(picture::kClueModelFile));
      QVERIFY(model.open(QIODevice::WriteOnly) && model.write("x") == 1);
      QFile reader(models.filePath("reader"));
      // The script leaves its process id under a temporary name and then renames it, so the test
      // cannot see a half-written file. exec puts sleep in the shell's place under the same id, so
      // the id belongs to the process that has to be stopped.
      QVERIFY(reader.open(QIODevice::WriteOnly) &&
              reader.write("#!/bin/sh\necho $$ > \"$1/pid.new\"\n"
                           "mv \"$1/pid.new\" \"$1/pid\"\nexec sleep 60\n") > 0);
      // Without the execute right the script could not be started. The block ends right after
      // this, which closes both files: their content is written out, and a program still open for
      // writing may be refused by the system.
      reader.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    Fixture f({folder + "/reader", folder, {}, {}});
    f.Picture().ReadFile(kScreen);
    const QString pid_file = models.filePath("pid");
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pid_file), 10'000);
    QFile file(pid_file);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const pid_t first = file.readAll().trimmed().toInt();
    // toInt gives 0 for text that is no number, and kill with 0 addresses the test's own process
    // group, so the checks below would say nothing about the reader.
    QVERIFY(first > 0);
    // Signal 0 sends nothing and just tells whether the process exists. An ended child still
    // counts as existing until its parent has collected it, so the check further down needs that
    // to happen as well.
    QVERIFY(::kill(first, 0) == 0);
    // Removed before moving on, so that a pid file seen later must come from the second reader.
    QFile::remove(pid_file);
    if (how == 0) f.Dialog()->findChild<QPushButton*>("cmdCancel")->click();
    if (how == 1) f.Picture().ReadFile(kScreen);
    if (how == 2) f.CloseWindow();
    // Gone in well under the sleep's minute; the one after a new picture keeps running.
    QTRY_VERIFY_WITH_TIMEOUT(::kill(first, 0) != 0, 3'000);
    if (how == 1) {
      QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pid_file), 10'000);
      QVERIFY(f.Dialog() && f.Dialog()->isVisible());
      f.Dialog()->reject();
    }
  }

  // The picture beside the text: the heading and the other lines of the page outlined as left
  // out; one click takes a line in, another leaves it out again.
  void thePageIsShownAndALineTurnedWithOneClick() {
    Fixture f;
    f.Picture().ReadFile(QStringLiteral(PICTURE_DATA "/page.png"));
    auto* dialog = f.ReadDialog();
    QVERIFY(dialog);
    auto* page = dialog->findChild<ui::PicturePageView*>("picPage");
    QVERIFY(page && page->isVisible());
    auto* text = dialog->findChild<QTextEdit*>("txtRead");
    const QString clue = text->toPlainText();
    QVERIFY2(clue.startsWith("OVTD KDVKFD") && clue.endsWith("ZUWI GVVY."), qPrintable(clue));
    QVERIFY(dialog->findChild<QLabel*>("lblStatus")->text().contains("left out"));
    // The first line of the page is the heading, left out.
    QTest::mouseClick(page->viewport(), Qt::LeftButton, {}, page->LineCentre(0));
    const QString with_heading = text->toPlainText();
    // The heading goes in front of the clue with one space between. More than 3 extra characters
    // means a heading of at least 3 letters plus that space, not a stray mark.
    QVERIFY2(with_heading.endsWith(" " + clue) && with_heading.size() > clue.size() + 3,
             qPrintable(with_heading));
    QTest::mouseClick(page->viewport(), Qt::LeftButton, {}, page->LineCentre(0));
    // Leaving the line out again has to restore the clue exactly, with no space left behind.
    QCOMPARE(text->toPlainText(), clue);
    // Zoomed in and back to the whole picture.
    QTest::mouseClick(dialog->findChild<QPushButton*>("cmdZoomIn"), Qt::LeftButton);
    QVERIFY(!page->fitted());
    QTest::mouseClick(dialog->findChild<QPushButton*>("cmdFit"), Qt::LeftButton);
    QVERIFY(page->fitted());
    dialog->accept();
    QCOMPARE(f.Clue(), clue);
  }

  void ctrlVWithAPictureReadsIt_data() {
    QTest::addColumn<bool>("picture");
    QTest::addRow("picture on the clipboard") << true;
    QTest::addRow("text on the clipboard pastes the text") << false;
  }
  void ctrlVWithAPictureReadsIt() {
    QFETCH(bool, picture);
    Fixture f;
    if (picture) {
      QApplication::clipboard()->setImage(QImage(kScreen));
    } else {
      QApplication::clipboard()->setText(QStringLiteral("QRS"));
    }
    auto* clue = f.Find<QPlainTextEdit>("txtClue");
    clue->setFocus();
    QTest::keyClick(clue, Qt::Key_V, Qt::ControlModifier);
    if (!picture) {
      QCOMPARE(f.Clue(), QStringLiteral("QRS"));
      // Text on the clipboard takes the ordinary way of pasting, without opening the dialog.
      QVERIFY(!f.Dialog());
      return;
    }
    // The picture must leave the clue untouched, as its text goes to the dialog first.
    QVERIFY(f.Clue().isEmpty());
    auto* dialog = f.ReadDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->findChild<QTextEdit*>("txtRead")->toPlainText(), kScreenClue);
  }

  // A picture pasted as PNG, of a size the reader takes but too large for Qt to decode into
  // memory by default (6000 x 6000), is handed on undecoded and read.
  void aLargePastedPngIsRead() {
    Fixture f;
    // Qt reckons at least 4 bytes per pixel for its decoding limit: 6000 x 6000 x 4 is 144,000,000
    // bytes, about 137 MB, over the default 128 MB of Qt 6.
    QImage blank(6000, 6000, QImage::Format_Grayscale8);
    blank.fill(Qt::white);
    QByteArray png;
    QBuffer buffer(&png);
    QVERIFY(buffer.open(QIODevice::WriteOnly) && blank.save(&buffer, "PNG"));
    auto* data = new QMimeData;
    // Set as PNG bytes rather than with setImage, so that the clipboard offers the encoded file
    // itself. The clipboard takes ownership of the object on the next line.
    data->setData(QStringLiteral("image/png"), png);
    QApplication::clipboard()->setMimeData(data);
    auto* clue = f.Find<QPlainTextEdit>("txtClue");
    clue->setFocus();
    QTest::keyClick(clue, Qt::Key_V, Qt::ControlModifier);
    auto* dialog = f.ReadDialog();
    QVERIFY(dialog);
    const QString said = dialog->findChild<QLabel*>("lblStatus")->text();
    // The page is blank, so this message means it was read and found empty; a picture refused for
    // its size would not get that far.
    QVERIFY2(said.contains(QStringLiteral("no clue text")), qPrintable(said));
  }

  void doubtfulLettersAreMarked() {
    ui::dlgPictureClue dialog(nullptr);
    picture::ClueReading reading;
    reading.clue = "AB CD";
    // One flag per character of the clue, the space included: "AB CD" has flags 1 and 4 set, which
    // are B and D.
    reading.doubtful = {false, true, false, false, true};
    dialog.ShowReading(reading);
    auto* text = dialog.findChild<QTextEdit*>("txtRead");
    QVERIFY(dialog.findChild<QLabel*>("lblStatus")->text().contains("2 marked"));
    QString marked;
    QTextCursor cursor(text->document());
    for (int i = 0; i < 5; ++i) {
      cursor.setPosition(i + 1);  // the format of the character before the cursor
      marked +=
          cursor.charFormat().background().color() == ui::dlgPictureClue::DoubtColor() ? '^' : ' ';
    }
    QCOMPARE(marked, QStringLiteral(" ^  ^"));
    // The reading carries no hint, so the box must be hidden. The dialog is not shown in this
    // test, which makes isVisible() false in either case; isVisibleTo asks whether the box would
    // appear along with the dialog.
    QVERIFY(!dialog.findChild<QCheckBox*>("chkHint")->isVisibleTo(&dialog));
  }

  // The dialog counts what it tells of in words: letters in doubt, lines left out, lines not read.
  void countsAreToldInWords_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("said");
    QTest::addRow("one") << 1
                         << QStringList{"unsure of the marked letter.", "1 line of the picture",
                                        "was left out", "The last line of the picture was not"};
    QTest::addRow("seven") << 7
                           << QStringList{"unsure of the 7 marked letters.",
                                          "7 lines of the picture", "were left out",
                                          "The last 7 lines of the picture were not read"};
  }
  void countsAreToldInWords() {
    QFETCH(int, count);
    QFETCH(QStringList, said);
    ui::dlgPictureClue dialog(nullptr);
    picture::ClueReading reading;
    reading.clue = "ABCDEFG HI";
    reading.doubtful.assign(reading.clue.size(), false);
    // The first seven characters of "ABCDEFG HI" are letters, so even the larger row marks no
    // space. A count above 10 would run past the end of the flags.
    for (int i = 0; i < count; ++i) reading.doubtful[static_cast<std::size_t>(i)] = true;
    const auto line = [](const char* text, bool taken) {
      picture::PageLine page_line;
      page_line.text = text;
      page_line.doubtful.assign(page_line.text.size(), false);
      page_line.taken = taken;
      return page_line;
    };
    // One line that is taken, so that the number of lines left out differs from the number of
    // lines on the page.
    reading.lines.push_back(line("TODAY", true));
    for (int i = 0; i < count; ++i) reading.lines.push_back(line("LEFT", false));
    // Lines that were not read are given as a bare number, apart from the entries in lines, and
    // are told in a sentence of their own.
    reading.dropped = count;
    dialog.ShowReading(reading);
    const QString status = dialog.findChild<QLabel*>("lblStatus")->text();
    for (const QString& words : said) QVERIFY2(status.contains(words), qPrintable(status));
    // Singular and plural have to be worded properly, not covered by one "line(s)".
    QVERIFY2(!status.contains("(s)"), qPrintable(status));
  }
};

}  // namespace cluewright

QTEST_MAIN(cluewright::PictureClueTest)
#include "picture_clue_test.moc"
