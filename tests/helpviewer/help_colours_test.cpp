/*
 * Measures how well text stands out from its background on help pages under different palettes.
 * The contrast function is first checked against pairs of known ratio, then used to judge a sample
 * page styled for one palette after another. Qt Test runs a slot once per row of the slot with the
 * same name plus _data, and QFETCH takes the row's values by column name and type, so names and
 * types must agree in both slots.
 */
#include "help_colours.h"

#include <QFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

namespace cluewright::test {

class HelpColoursTest : public QObject {
  Q_OBJECT

 private slots:
  void contrastRatio_data();
  void contrastRatio();
  void everyTextOfAPageIsReadable_data();
  void everyTextOfAPageIsReadable();
};

void HelpColoursTest::contrastRatio_data() {
  QTest::addColumn<QColor>("a");
  QTest::addColumn<QColor>("b");
  QTest::addColumn<double>("ratio");
  QTest::addRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
  QTest::addRow("either way round") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
  QTest::addRow("equal") << QColor("#1f3f6f") << QColor("#1f3f6f") << 1.0;
  // By the WCAG formula, level 0x77 has a linear luminance of about 0.184, so (1 + 0.05) / (0.184
  // + 0.05) comes to 4.478. The expected value is rounded, hence the tolerance of 0.01 in the
  // check.
  QTest::addRow("mid grey on white") << QColor("#777777") << QColor(Qt::white) << 4.48;
}

void HelpColoursTest::contrastRatio() {
  QFETCH(QColor, a);
  QFETCH(QColor, b);
  QFETCH(double, ratio);
  QVERIFY2(std::abs(helpviewer::ContrastRatio(a, b) - ratio) < 0.01,
           qPrintable(QString::number(helpviewer::ContrastRatio(a, b))));
}

// Roles not set here keep the application's default colours. The link colour doubles as the
// highlight, and the text colour serves windows and pages alike.
QPalette Scheme(const char* window, const char* base, const char* text, const char* link) {
  QPalette palette;
  palette.setColor(QPalette::Window, QColor(window));
  palette.setColor(QPalette::Base, QColor(base));
  palette.setColor(QPalette::Text, QColor(text));
  palette.setColor(QPalette::WindowText, QColor(text));
  palette.setColor(QPalette::Link, QColor(link));
  palette.setColor(QPalette::Highlight, QColor(link));
  return palette;
}

void HelpColoursTest::everyTextOfAPageIsReadable_data() {
  QTest::addColumn<QPalette>("palette");
  QTest::addRow("light") << Scheme("#efefef", "#ffffff", "#000000", "#0000ff");
  QTest::addRow("dark") << Scheme("#353535", "#232629", "#eff0f1", "#2a82da");
  // This link colour on this base has a contrast of only about 1.4:1, so a style sheet that passed
  // it on unchanged would leave links hard to read.
  QTest::addRow("dark, with a dark link colour")
      << Scheme("#353535", "#232629", "#eff0f1", "#1f3f6f");
  QTest::addRow("light, with a pale link colour")
      << Scheme("#efefef", "#ffffff", "#000000", "#9ad0ff");
  // Here the body text itself is at about 1.6:1, so correcting the link colour alone does not
  // help.
  QTest::addRow("text barely off the page") << Scheme("#303030", "#202020", "#404040", "#505050");
}

// The help's own style sheet and the viewer's, over a page with every kind of text the help's
// pages hold: each piece of text is measured against the background it is drawn on.
void HelpColoursTest::everyTextOfAPageIsReadable() {
  QFETCH(QPalette, palette);
  QFile css(QStringLiteral(HELP_CSS));
  QVERIFY(css.open(QIODevice::ReadOnly));
  QTextDocument page;
  // Must come before setHtml: a default style sheet has no effect on content already in the
  // document.
  page.setDefaultStyleSheet(helpviewer::PageStyleSheet(palette));
  page.setHtml(QStringLiteral("<html><head><style>%1</style></head><body>"
                              "<h1>Heading</h1><h2>Part</h2><p>Body <b>bold</b> <kbd>F1</kbd> "
                              "<a href=\"x.htm\">link</a> <span class=\"mono\">QMV</span></p>"
                              "<p class=\"nav\">See also</p><table><tr><th>Key</th><td>What"
                              "</td></tr></table></body></html>")
                   .arg(QString::fromUtf8(css.readAll())));
  int measured = 0;
  for (QTextBlock block = page.begin(); block.isValid(); block = block.next()) {
    const QBrush block_background = block.blockFormat().background();
    // A block without a brush of its own shows the page beneath it, which is drawn in the
    // palette's Base colour. Text without a foreground falls back to the palette in the same way
    // below.
    const QColor background = block_background.style() != Qt::NoBrush
                                  ? block_background.color()
                                  : palette.color(QPalette::Base);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment piece = it.fragment();
      const QBrush foreground = piece.charFormat().foreground();
      const QColor text =
          foreground.style() != Qt::NoBrush ? foreground.color() : palette.color(QPalette::Text);
      const double ratio = helpviewer::ContrastRatio(text, background);
      QVERIFY2(ratio >= helpviewer::kReadableContrast,
               qPrintable(QStringLiteral("\"%1\": %2 on %3 is %4:1")
                              .arg(piece.text(), text.name(), background.name())
                              .arg(ratio, 0, 'f', 2)));
      ++measured;
    }
  }
  // Guards against an empty pass: if the HTML gave few or no fragments, the loops would find
  // nothing to fail on.
  QVERIFY(measured >= 8);
}

}  // namespace cluewright::test

QTEST_MAIN(cluewright::test::HelpColoursTest)
#include "help_colours_test.moc"
