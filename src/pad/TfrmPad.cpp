#include "pad/TfrmPad.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "app/ErrorGuard.h"
#include "editor/WaveLists.h"
#include "pad/PadControllers.h"
#include "widgets/Palette.h"

namespace dazur {
namespace {

QPoint PixelOf(const QMouseEvent* event) {
  // Floor, not round: a point left of or above the pad must stay negative.
  const QPointF at = event->position();
  return QPoint(static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y())));
}

}  // namespace

TPadImage::TPadImage(QWidget* parent) : QWidget(parent) {
  // As many pixels as the screen shows for the pad's 127 logical ones, so a scaled desktop shows
  // a sharp point; the painting stays in the pad's own coordinates.
  const qreal scale = qApp->devicePixelRatio();
  const int side = static_cast<int>(std::ceil(pad::kPadSize * scale));
  picture_ = QImage(side, side, QImage::Format_RGB32);
  picture_.setDevicePixelRatio(scale);
  picture_.fill(widgets::kWindowColour);
  setFixedSize(pad::kPadSize, pad::kPadSize);
  setCursor(Qt::CrossCursor);
  setMouseTracking(true);  // the position labels follow the mouse without a button, too
}

void TPadImage::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, picture_);
}

void TPadImage::mousePressEvent(QMouseEvent* event) {
  const QPoint p = PixelOf(event);
  if (OnMouseDown) OnMouseDown(p.x(), p.y());
}

void TPadImage::mouseMoveEvent(QMouseEvent* event) {
  // While a button is held, the pad keeps the mouse beyond its edges.
  const QPoint p = PixelOf(event);
  if (OnMouseMove) OnMouseMove(p.x(), p.y(), event->buttons() != Qt::NoButton);
}

void TPadImage::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = PixelOf(event);
  if (OnMouseUp) OnMouseUp(p.x(), p.y());
}

TfrmPad::TfrmPad(TDeviceState& state, midi::TMidiOutput& output, QWidget* parent)
    : TBorderlessWindow(tr("Free Pad"), tr(" Free Pad"), QSize(440, 188), parent), state_(state), output_(output) {
  setObjectName("frmPad");
  auto* panel = widgets::FlatPanel(this, "panPad", QRect(3, 3, 434, 182));
  PlaceTitle(panel, QRect(6, 6, 382, 17), 392, 410);

  auto* panDraw = new QFrame(panel);
  widgets::Name(panDraw, "panDraw", tr("Free Pad"));
  panDraw->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panDraw->setLineWidth(2);
  panDraw->setGeometry(151, 34, pad::kPadSize + 4, pad::kPadSize + 4);
  imgPad_ = new TPadImage(panDraw);
  widgets::Name(imgPad_, "imgPad", tr("Free Pad"));
  imgPad_->move(2, 2);
  imgPad_->OnMouseDown = [this](int x, int y) { RunGuarded([&] { imgPadMouseDown(x, y); }); };
  imgPad_->OnMouseMove = [this](int x, int y, bool held) { RunGuarded([&] { imgPadMouseMove(x, y, held); }); };
  imgPad_->OnMouseUp = [this](int x, int y) { RunGuarded([&] { imgPadMouseUp(x, y); }); };

  // Each side: its list, then where the mouse is and where it was last pressed or dragged.
  struct Side {
    const char* list;
    const char* axis;
    int x;
    QComboBox*& combo;
    QLabel*& follows;
    QLabel*& pressed;
    const char* followsName;
    const char* pressedName;
    std::uint8_t PadState::*controller;
  };
  const Side sides[] = {
      {"cmbControllY", "Y", 8, cmbControllY_, lblYWert_, lblAktYWert_, "lblYWert", "lblAktYWert",
       &PadState::PadControllerY},
      {"cmbControllX", "X", 292, cmbControllX_, lblXWert_, lblAktXWert_, "lblXWert", "lblAktXWert",
       &PadState::PadControllerX},
  };
  for (const Side& side : sides) {
    // Both rows read alike in German; the translation tells them apart.
    const QString follows = tr("Aktuelle Position %1", "where the mouse is").arg(side.axis);
    const QString pressed = tr("Aktuelle Position %1", "the point last pressed or dragged").arg(side.axis);
    side.combo = new QComboBox(panel);
    widgets::Name(side.combo, side.list, tr("Controller %1").arg(side.axis));
    side.combo->setPlaceholderText(tr("Choose Controller"));
    side.combo->setGeometry(side.x, 40, 134, 20);
    connect(side.combo, &QComboBox::activated, this,
            [this, combo = side.combo, controller = side.controller](int index) {
              pad_.*controller = pad::ControllerOfEntry(combo->itemText(index).toStdString(), index);
            });
    widgets::Caption(panel, QStringLiteral("lblPosition%1").arg(side.axis), follows, QRect(side.x, 84, 106, 16));
    side.follows = widgets::ValueLabel(panel, side.followsName, follows, "0", QRect(side.x + 106, 84, 28, 16),
                                       Qt::AlignRight | Qt::AlignVCenter);
    widgets::Caption(panel, QStringLiteral("lblAktPosition%1").arg(side.axis), pressed, QRect(side.x, 108, 106, 16));
    side.pressed = widgets::ValueLabel(panel, side.pressedName, tr("Aktuelle Position %1 gedrückt").arg(side.axis),
                                       "0", QRect(side.x + 106, 108, 28, 16), Qt::AlignRight | Qt::AlignVCenter);
  }
}

void TfrmPad::showEvent(QShowEvent* event) {
  // A new opening (not a restore from the task bar) may report a missing list again.
  if (!event->spontaneous()) missingListReported_ = false;
  TBorderlessWindow::showEvent(event);
}

void TfrmPad::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
  TBorderlessWindow::changeEvent(event);
}

void TfrmPad::FillFromControllerFile(QComboBox* list) {
  for (const std::string& line : ReadTextList("Controller")) list->addItem(QString::fromStdString(line));
  list->setCurrentIndex(-1);  // nothing chosen yet
}

void TfrmPad::FormActivate() {
  pad_.PadStatus = pad::PadStatusFor(state_.CurrentPart);
  try {
    if (cmbControllX_->count() == 0) FillFromControllerFile(cmbControllX_);
    if (cmbControllY_->count() != 0) return;
    FillFromControllerFile(cmbControllY_);
    MalePunkt(0, 0, 0);
    MalePunkt(1, 64, 64);
  } catch (const std::exception& error) {
    // Once per opening: the box takes the focus, and coming back to the pad activates it again.
    // The pad still plays, with controller 0 on both axes.
    if (missingListReported_) return;
    missingListReported_ = true;
    ShowError(QString::fromUtf8(error.what()));
  }
}

void TfrmPad::MalePunkt(int mode, int x, int y) {
  QPainter painter(&imgPad_->Picture());
  if (mode == 0) {
    painter.fillRect(QRect(0, 0, pad::kPadSize, pad::kPadSize), Qt::white);
  } else if (mode == 1) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QRect(x - 3, y - 3, 7, 7));
  }
  imgPad_->update();
}

void TfrmPad::ShowPressed(int x, int y) {
  lblAktYWert_->setText(QString::number(y));
  lblAktXWert_->setText(QString::number(x));
}

void TfrmPad::SendPosition(int x, int y) {
  // Horizontal first; its failure keeps the vertical one from going out. An axis without a
  // controller sends nothing: controller 0 is Bank Select, which would switch the device's bank.
  if (pad_.PadControllerX != pad::kNoController) {
    output_.SendShortMessage(pad_.PadStatus, pad_.PadControllerX, static_cast<std::uint8_t>(x));
  }
  if (pad_.PadControllerY != pad::kNoController) {
    output_.SendShortMessage(pad_.PadStatus, pad_.PadControllerY, static_cast<std::uint8_t>(y));
  }
}

void TfrmPad::imgPadMouseDown(int x, int y) {
  pad_.PadButtonDown = true;
  // The part being edited now, whichever window was active last.
  pad_.PadStatus = pad::PadStatusFor(state_.CurrentPart);
  ShowPressed(x, y);
  MalePunkt(0, 0, 0);
  MalePunkt(1, x, y);
  SendPosition(x, y);
}

void TfrmPad::imgPadMouseMove(int x, int y, bool held) {
  if (!held) pad_.PadButtonDown = false;  // released where the pad could not see it
  if (!pad::PadAccepts(x, y)) return;
  lblYWert_->setText(QString::number(y));
  lblXWert_->setText(QString::number(x));
  if (!pad_.PadButtonDown) return;
  MalePunkt(0, 0, 0);
  MalePunkt(1, x, y);
  ShowPressed(x, y);
  SendPosition(x, y);
}

void TfrmPad::imgPadMouseUp(int x, int y) {
  pad_.PadButtonDown = false;
  ShowPressed(x, y);  // wherever it was released, outside the pad too
}

}  // namespace dazur
