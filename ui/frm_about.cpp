#include "frm_about.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <array>
#include <cstdint>
#include <stdexcept>

#include "ansi.h"
#include "form_fonts.h"
#include "form_layout.h"
#include "launcher.h"
#include "message_box.h"
#include "ordinary_file.h"
#include "qt_text.h"
#include "twips.h"

namespace cluewright::ui {
namespace {

// A line from (x1, y) to (x2, y), its last point not drawn, as the forms runtime draws it.
constexpr QRect TwipsLine(int x1, int x2, int y, int pixels) {
  return QRect(TwipsToPixels(x1), TwipsToPixels(y), TwipsToPixels(x2) - TwipsToPixels(x1), pixels);
}

constexpr QSize kClientArea(TwipsToPixels(5730), TwipsToPixels(3975));
constexpr int kIconPixels = 32;

constexpr const char* kMsinfoKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
constexpr const char* kMsinfoLocationKey = "SOFTWARE\\Microsoft\\Shared Tools Location";
constexpr const char* kMsinfoProgram = "\\MSINFO32.EXE";
constexpr std::size_t kValueBufferSize = 1024;

std::string Ansi(const QString& text) { return platform::ToAnsi(forms::ToU16(text)); }

// Closes a key however the read that opened it ends, the error of an empty value included.
class OpenedKey {
 public:
  OpenedKey(platform::Registry& registry, platform::HKEY key) : registry_(registry), key_(key) {}
  ~OpenedKey() { registry_.RegCloseKey(key_); }
  OpenedKey(const OpenedKey&) = delete;
  OpenedKey& operator=(const OpenedKey&) = delete;

 private:
  platform::Registry& registry_;
  platform::HKEY key_;
};

// "&h" and two upper-case hexadecimal digits per byte, the last byte first.
QString HexFromLast(const std::uint8_t* bytes, std::size_t count) {
  QString text = QStringLiteral("&h");
  for (std::size_t i = count; i > 0; --i) {
    text += QStringLiteral("%1").arg(bytes[i - 1], 2, 16, QLatin1Char('0')).toUpper();
  }
  return text;
}

// A picture box takes the focus like a control; it shows that it has it, or Tab would seem to
// do nothing.
class PictureBox final : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void paintEvent(QPaintEvent* event) override {
    QLabel::paintEvent(event);
    if (!hasFocus()) return;
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.drawRect(contentsRect().adjusted(1, 1, -1, -1));
  }
};

}  // namespace

frmAbout::frmAbout(const platform::AppInfo& app, platform::Registry& registry,
                   platform::Launcher& launcher, forms::MessageBox& message_box, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      registry_(registry),
      launcher_(launcher),
      message_box_(message_box) {
  setObjectName(QStringLiteral("frmAbout"));
  setFont(SansSerifFont(8.25, false));
  setFixedSize(kClientArea);
  CentreOnScreen(*this, parent);
  CreateControls();
  Form_Load(app);
}

void frmAbout::CreateControls() {
  // Created in tab order, so the focus chain needs no further setting.
  cmdOK = new QPushButton(QStringLiteral("OK"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setGeometry(TwipsRect(4320, 2940, 1260, 345));
  cmdOK->setDefault(true);
  connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);

  // Its sunken border is 2 pixels wide, so the 32-pixel icon fills the box.
  picIcon = new PictureBox(this);
  picIcon->setObjectName(QStringLiteral("picIcon"));
  picIcon->setGeometry(TwipsRect(180, 240, 540, 540));
  picIcon->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
  picIcon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  picIcon->setFocusPolicy(Qt::StrongFocus);
  picIcon->setPixmap(windowIcon().pixmap(kIconPixels, kIconPixels));

  cmdSysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
  cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
  cmdSysInfo->setGeometry(TwipsRect(4320, 3420, 1245, 345));
  connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);

  AddLabel("lblDescription", TwipsRect(1050, 1365, 3885, 930), true)
      ->setText(QStringLiteral(
          "Cluewright is a program that helps translate the letters of a Cryptoquip Puzzle."));
  AddLabel("lblDisclaimer", TwipsRect(255, 2625, 3870, 1185), true);
  lblTitle = AddLabel("lblTitle", TwipsRect(1050, 180, 3885, 225), true);
  lblVersion = AddLabel("lblVersion", TwipsRect(1050, 480, 3885, 225), false);
  lblCopyright = AddLabel("lblCopyright", TwipsRect(1050, 780, 3915, 225), false);

  // An etched separator: grey above white.
  AddLine("Line1_1", TwipsLine(90, 5654, 2445, 1), QColor(0x80, 0x80, 0x80));
  AddLine("Line1_0", TwipsLine(105, 5654, 2460, 2), Qt::white);

  setTabOrder(cmdOK, picIcon);
  setTabOrder(picIcon, cmdSysInfo);
  cmdOK->setFocus();
}

QLabel* frmAbout::AddLabel(const char* name, const QRect& where, bool black_text) {
  QLabel* label = NewLabel(this, QLatin1String(name), where, {.word_wrap = true});
  if (black_text) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
  }
  return label;
}

void frmAbout::AddLine(const char* name, const QRect& where, QColor color) {
  auto* line = new QWidget(this);
  line->setObjectName(QLatin1String(name));
  line->setGeometry(where);
  QPalette palette = line->palette();
  palette.setColor(QPalette::Window, color);
  line->setPalette(palette);
  line->setAutoFillBackground(true);
}

void frmAbout::Form_Load(const platform::AppInfo& app) {
  const QString title = QString::fromStdString(app.title);
  setWindowTitle(QStringLiteral("About ") + title);
  lblTitle->setText(title);
  lblVersion->setText(QString::fromStdString(app.VersionText()));
  lblCopyright->setText(QString::fromStdString(app.copyright));
}

void frmAbout::keyPressEvent(QKeyEvent* event) {
  // OK is the cancel button too: Esc clicks it.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    cmdOK->click();
    return;
  }
  QDialog::keyPressEvent(event);
}

void frmAbout::cmdOK_Click() { accept(); }

void frmAbout::cmdSysInfo_Click() { StartSysInfo(); }

void frmAbout::StartSysInfo() {
  bool started = false;
  try {
    started = FindAndStartSysInfo();
  } catch (const std::exception&) {
    // Every error on the way, a failure to start included, ends in the one message below.
  }
  if (!started)
    message_box_.Inform(this, QStringLiteral("System Information Is Unavailable At This Time"));
}

bool frmAbout::FindAndStartSysInfo() {
  using platform::HKEY_LOCAL_MACHINE;
  QString path;
  if (!GetKeyValue(HKEY_LOCAL_MACHINE, QLatin1String(kMsinfoKey), QStringLiteral("PATH"), path)) {
    if (!GetKeyValue(HKEY_LOCAL_MACHINE, QLatin1String(kMsinfoLocationKey),
                     QStringLiteral("MSINFO"), path)) {
      return false;
    }
    if (!platform::IsOrdinaryFile(Ansi(path + QLatin1String(kMsinfoProgram)))) return false;
    path += QLatin1String(kMsinfoProgram);
  }
  launcher_.Start(Ansi(path));
  return true;
}

bool frmAbout::GetKeyValue(platform::HKEY KeyRoot, const QString& KeyName, const QString& SubKeyRef,
                           QString& KeyVal) {
  // Reading needs no write rights; asking for them fails for every user but the administrator.
  platform::HKEY key = 0;
  if (registry_.RegOpenKeyExA(KeyRoot, Ansi(KeyName).c_str(), 0, platform::KEY_READ, &key) !=
      platform::ERROR_SUCCESS) {
    KeyVal.clear();
    return false;
  }
  const OpenedKey opened(registry_, key);

  std::array<std::uint8_t, kValueBufferSize> buffer{};
  std::uint32_t type = 0;
  std::uint32_t size = buffer.size();
  if (registry_.RegQueryValueExA(key, Ansi(SubKeyRef).c_str(), nullptr, &type, buffer.data(),
                                 &size) != platform::ERROR_SUCCESS) {
    KeyVal.clear();
    return false;
  }
  if (size == 0) throw std::runtime_error("The registry value " + Ansi(SubKeyRef) + " is empty");

  // Drops a text's terminating zero and keeps a text stored without one whole.
  const std::size_t kept = buffer[size - 1] == 0 ? size - 1 : size;
  if (type == platform::REG_SZ) {
    KeyVal = forms::ToQString(
        platform::FromAnsi(std::string_view(reinterpret_cast<const char*>(buffer.data()), kept)));
  } else if (type == platform::REG_DWORD) {
    KeyVal = HexFromLast(buffer.data(), kept);
  }
  return true;
}

}  // namespace cluewright::ui
