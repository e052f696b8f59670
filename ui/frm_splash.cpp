#include "frm_splash.h"

#include <qdrawutil.h>

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include "form_fonts.h"
#include "form_layout.h"
#include "program_resources.h"
#include "twips.h"

namespace cluewright::ui {
namespace {

// The form draws its own fixed dialog border, so the client area starts inside it.
constexpr int kBorder = 3;
constexpr int kClientWidth = TwipsToPixels(6090);
constexpr int kOuterHeight = TwipsToPixels(4830);

QRect OnForm(const QRect& twips) { return twips.translated(kBorder, kBorder); }

QLabel* MakeLabel(QWidget* parent, const char* name, const QRect& geometry) {
  return NewLabel(parent, QString::fromLatin1(name), geometry, {});
}

// A key yields a character when it types a printable one, or is Enter, Esc or Backspace; Tab
// and Delete carry control codes too, but type nothing. Alt+key is a menu key instead.
bool YieldsCharacter(const QKeyEvent& key) {
  const QString text = key.text();
  if (text.isEmpty() || (key.modifiers() & (Qt::AltModifier | Qt::MetaModifier))) return false;
  const QChar first = text.front();
  return first.isPrint() || first == u'\r' || first == u'\x1b' || first == u'\b';
}

}  // namespace

frmSplash::frmSplash(const platform::AppInfo& app, std::chrono::milliseconds tick, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint) {
  InitProgramResources();
  BuildForm();
  BuildFrame();
  BuildFormControls(tick);
  Form_Load(app);
}

void frmSplash::BuildForm() {
  setObjectName(QStringLiteral("frmSplash"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QString());
  setFixedSize(kClientWidth + 2 * kBorder, kOuterHeight);
  setFont(SansSerifFont(8.25, false));
  QPalette colours = palette();
  colours.setColor(QPalette::Window, colours.color(QPalette::Button));
  colours.setColor(QPalette::WindowText, colours.color(QPalette::ButtonText));
  setPalette(colours);
  CentreOnScreen(*this);
}

void frmSplash::BuildFrame() {
  Frame1 = new QFrame(this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Frame1->setGeometry(OnForm(TwipsRect(120, 60, 5880, 4050)));
  Frame1->setFrameStyle(QFrame::Box | QFrame::Sunken);

  imgLogo = MakeLabel(Frame1, "imgLogo", TwipsRect(240, 240, 5355, 1785));
  imgLogo->setScaledContents(true);
  imgLogo->setPixmap(QPixmap(QStringLiteral(":/cluewright/logo.bmp")));

  lblProductName = MakeLabel(Frame1, "lblProductName", TwipsRect(240, 2100, 690, 240));
  lblVersion = MakeLabel(Frame1, "lblVersion", TwipsRect(240, 2340, 690, 240));
  lblCopyright = MakeLabel(Frame1, "lblCopyright", TwipsRect(240, 2580, 5355, 255));
  for (QLabel* label : {lblProductName, lblVersion, lblCopyright}) {
    label->setFont(SansSerifFont(9.75, false));
  }
  lblCompany = MakeLabel(Frame1, "lblCompany", TwipsRect(240, 3240, 5355, 255));
  lblWebSite = MakeLabel(Frame1, "lblWebSite", TwipsRect(240, 3480, 1695, 195));
  lblWarning = MakeLabel(Frame1, "lblWarning", TwipsRect(2580, 3720, 3255, 195));
}

void frmSplash::BuildFormControls(std::chrono::milliseconds tick) {
  cmdOK = new QPushButton(QStringLiteral("OK"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setGeometry(OnForm(TwipsRect(4920, 4260, 1035, 375)));
  connect(cmdOK, &QPushButton::clicked, this, &QWidget::close);

  txtCount = new QLineEdit(QStringLiteral("4"), this);
  txtCount->setObjectName(QStringLiteral("txtCount"));
  txtCount->setGeometry(OnForm(TwipsRect(4200, 4260, 555, 315)));
  txtCount->setReadOnly(true);
  txtCount->setAlignment(Qt::AlignCenter);
  QPalette face = txtCount->palette();
  face.setColor(QPalette::Base, face.color(QPalette::Button));
  txtCount->setPalette(face);
  txtCount->hide();

  // The only control that can take the focus; it holds it while the splash is up.
  cmdOK->setFocus();

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(tick);
  connect(Timer1, &QTimer::timeout, this, &frmSplash::Timer1_Timer);

  // Key preview: the form sees every key before the control with the focus does.
  installEventFilter(this);
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

void frmSplash::Form_Load(const platform::AppInfo& app) {
  lblProductName->setText(QString::fromStdString(app.title));
  lblProductName->adjustSize();
  lblVersion->setText(QString::fromStdString(app.VersionText()));
  lblVersion->adjustSize();
  lblCopyright->setText(QString::fromStdString(app.copyright));
  lblCompany->setText(QString::fromStdString(app.company));
  lblWebSite->setText(QString::fromStdString(app.web_site));
  lblWarning->setText(QString());
  Timer1->start();
}

void frmSplash::Timer1_Timer() {
  const QString count = txtCount->text();
  if (count == QLatin1String("1")) {
    close();
    return;
  }
  txtCount->setText(QString::number(count.toInt() - 1));
}

bool frmSplash::eventFilter(QObject* watched, QEvent* event) {
  const bool closes =
      (event->type() == QEvent::KeyPress && YieldsCharacter(*static_cast<QKeyEvent*>(event))) ||
      (watched == Frame1 && event->type() == QEvent::MouseButtonRelease && IsOnFrameSurface(event));
  if (closes) {
    close();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// The logo and the labels pass their clicks on to the frame; only the frame's bare surface counts.
bool frmSplash::IsOnFrameSurface(const QEvent* event) const {
  const auto* mouse = static_cast<const QMouseEvent*>(event);
  const QPoint at = mouse->position().toPoint();
  return mouse->button() == Qt::LeftButton && Frame1->rect().contains(at) &&
         Frame1->childAt(at) == nullptr;
}

// A frameless window gets no keys until it is the active window.
void frmSplash::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  activateWindow();
}

// Qt closes a window once; a closed splash gets no second close event.
void frmSplash::closeEvent(QCloseEvent* event) {
  Timer1->stop();
  emit Unloaded();
  event->accept();
}

void frmSplash::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  QPainter painter(this);
  qDrawWinPanel(&painter, rect(), palette(), false);
}

}  // namespace cluewright::ui
