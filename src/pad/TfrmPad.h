#pragma once
// TfrmPad, the Free Pad: a square on which a held mouse button plays two MIDI controllers at
// once, the horizontal position as one and the vertical as the other, on the channel of the
// part being edited. It only sends; nothing reaches the device state.
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "app/DeviceState.h"
#include "midi/TMidiOutput.h"
#include "widgets/FlatControls.h"

namespace dazur {

// The drawing surface: a picture the size of the pad that reports the mouse in its own pixels.
class TPadImage : public QWidget {
  Q_OBJECT
 public:
  explicit TPadImage(QWidget* parent);
  QImage& Picture() { return picture_; }
  std::function<void(int x, int y)> OnMouseDown, OnMouseUp;
  // held: a mouse button is down now. A release can go elsewhere (an error box opened under the
  // held button takes it), so the move says what is true, not what the press promised.
  std::function<void(int x, int y, bool held)> OnMouseMove;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QImage picture_;
};

class TfrmPad : public widgets::TBorderlessWindow {
  Q_OBJECT
 public:
  TfrmPad(TDeviceState& state, midi::TMidiOutput& output, QWidget* parent = nullptr);

  struct PadState {
    std::uint8_t PadStatus = 0;
    std::uint8_t PadControllerX = 0;
    std::uint8_t PadControllerY = 0;
    bool PadButtonDown = false;
  };
  const PadState& Pad() const { return pad_; }

  // Each time the window becomes the active one: the part's channel, and the lists on first use.
  void FormActivate();
  void imgPadMouseDown(int x, int y);
  // held: whether a mouse button is down while the mouse moves.
  void imgPadMouseMove(int x, int y, bool held = true);
  void imgPadMouseUp(int x, int y);
  // Mode 0 clears the pad, mode 1 draws a disc 7 pixels across centred on x, y.
  void MalePunkt(int mode, int x, int y);

  TPadImage* imgPad() const { return imgPad_; }

 protected:
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void FillFromControllerFile(QComboBox* list);
  void ShowPressed(int x, int y);
  void SendPosition(int x, int y);

  TDeviceState& state_;
  midi::TMidiOutput& output_;
  PadState pad_;
  bool missingListReported_ = false;  // during this opening of the window
  TPadImage* imgPad_ = nullptr;
  QComboBox* cmbControllX_ = nullptr;
  QComboBox* cmbControllY_ = nullptr;
  QLabel* lblXWert_ = nullptr;
  QLabel* lblYWert_ = nullptr;
  QLabel* lblAktXWert_ = nullptr;
  QLabel* lblAktYWert_ = nullptr;
};

}  // namespace dazur
