#include "settings/TfrmSystem.h"

#include <QSignalBlocker>

#include "app/ErrorGuard.h"
#include "app/QtText.h"
#include "app/Tr.h"

namespace dazur {
namespace {

using widgets::Caption;
using widgets::FlatButton;
using widgets::Name;


// The three-by-three grid: the system channel top left, then the switches row by row.
constexpr int kPanelWidth = 136, kPanelHeight = 52, kGap = 6, kGridX = 6, kGridY = 30;
constexpr std::string_view kGrid[3][3] = {
    {"panSysChannel", "panLocal", "panSync"},
    {"panPrgChgIn", "panParaCtrlIn", "panMidiClock"},
    {"panPrgChgOut", "panParaCtrlOut", "panMetro"},
};

QRect GridPlace(std::string_view panel) {
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      if (kGrid[row][column] == panel) {
        return QRect(kGridX + column * (kPanelWidth + kGap), kGridY + row * (kPanelHeight + kGap), kPanelWidth,
                     kPanelHeight);
      }
    }
  }
  return {};
}

}  // namespace

TfrmSystem::TfrmSystem(TDeviceState& state, SysexProtocol& protocol, DeviceEdits& edits, QWidget* parent)
    : TBorderlessWindow(tr("System Parameter"), tr(" Sytemparameter"), QSize(438, 237), parent),
      state_(state),
      protocol_(protocol),
      edits_(edits) {
  setObjectName("frmSystem");
  BuildWindow();
  // Row by row across the grid of switches.
  widgets::TabOrder(this, {"rdbLocalOn", "rdbLocalOff", "rdbSyncOn", "rdbSyncOff", "rdbPrgChgInOn", "rdbPrgChgInOff",
                           "rdbParaCtrlInOn", "rdbParaCtrlInOff", "rdbMidiClockOn", "rdbMidiClockOff",
                           "rdbPrgChgOutOn", "rdbPrgChgOutOff", "rdbParaCtrlOutOn", "rdbParaCtrlOutOff", "rdbMetroOn",
                           "rdbMetroOff", "btnGet", "btnOK"});
}

void TfrmSystem::BuildWindow() {
  auto* frame = widgets::FlatPanel(this, "panSystem", QRect(3, 3, 432, 231));
  PlaceTitle(frame, QRect(6, 6, 370, 17), 386, 408);

  // Shown only: the whole panel is disabled and the slider has no handler.
  QFrame* channel = widgets::FlatPanel(frame, "panSysChannel", GridPlace("panSysChannel"), tr("System Channel"));
  Caption(channel, "lblSysChannel", tr("System Channel"), QRect(4, 4, kPanelWidth - 8, 16), Qt::AlignCenter);
  slbSysChannel = new widgets::TSlider(Qt::Horizontal, channel);
  Name(slbSysChannel, "slbSysChannel", tr("System Channel"));
  slbSysChannel->setGeometry(8, 26, 90, 17);
  slbSysChannel->SetRange(kSysChannelMin, kSysChannelMax);
  slbSysChannel->SetPosition(1);
  lblSysChannelWert =
      widgets::ValueLabel(channel, "lblSysChannelWert", tr("System Channel"), "1", QRect(100, 26, 28, 17));
  channel->setEnabled(false);

  // Each pair in its own panel, so that it is a group of its own and no other button's partner.
  for (std::size_t pair = 0; pair < kSystemSwitches.size(); ++pair) {
    const SystemSwitch& row = kSystemSwitches[pair];
    QFrame* panel = widgets::FlatPanel(frame, QText(row.panel), GridPlace(row.panel), TableText(row.caption));
    Caption(panel, "lbl" + QText(row.panel.substr(3)), TableText(row.caption), QRect(4, 4, kPanelWidth - 8, 16),
            Qt::AlignCenter);
    for (const std::uint8_t value : {std::uint8_t{1}, std::uint8_t{0}}) {
      const SwitchButton& b = value == 1 ? row.on : row.off;
      auto* button = new QRadioButton(TableText(b.caption), panel);
      Name(button, QText(b.control), TableText(row.caption) + " " + TableText(b.caption));
      button->setGeometry(value == 1 ? 14 : 74, 26, 56, 17);
      connect(button, &QRadioButton::toggled, this, Guarded([this, &row, value](bool checked) {
                if (checked) SwitchChosen(row, value);
              }));
      buttons_[pair][value] = button;
    }
    // Off (or INT) at start, set before anything listens for a change.
    QSignalBlocker quiet(buttons_[pair][0]);
    buttons_[pair][0]->setChecked(true);
  }

  auto* get = FlatButton(frame, "btnGet", tr("GET"), "", QRect(6, 206, 57, 17));
  connect(get, &QPushButton::clicked, this, Guarded([this] { btnGetClick(); }));
  auto* ok = FlatButton(frame, "btnOK", tr("OK"), "", QRect(369, 206, 57, 17));
  SetOkButton(ok);
  connect(ok, &QPushButton::clicked, this, [this] { close(); });
}

void TfrmSystem::SwitchChosen(const SystemSwitch& row, std::uint8_t value) {
  edits_.SetSystemParameter(row.wire, value);
}

void TfrmSystem::btnGetClick() {
  state_.ExpectedReply = kReplySystem;
  protocol_.SendRequest(SystemRequestPayload());
}

void TfrmSystem::ShowSystemQuietly() {
  const int channel = state_.SystemBlock[kSysChannelByte] + 1;
  slbSysChannel->SetPosition(channel);
  lblSysChannelWert->setText(QString::number(channel));
  for (std::size_t pair = 0; pair < kSystemSwitches.size(); ++pair) {
    QRadioButton* button = buttons_[pair][SwitchValue(state_.SystemBlock[kSystemSwitches[pair].wire])];
    QSignalBlocker quiet(button);
    button->setChecked(true);
  }
}

void TfrmSystem::ShowSystem() {
  const int channel = state_.SystemBlock[kSysChannelByte] + 1;
  slbSysChannel->SetPosition(channel);
  lblSysChannelWert->setText(QString::number(channel));  // the received value, even beyond the slider
  for (std::size_t pair = 0; pair < kSystemSwitches.size(); ++pair) {
    const SystemSwitch& row = kSystemSwitches[pair];
    const std::uint8_t value = SwitchValue(state_.SystemBlock[row.wire]);
    QRadioButton* button = buttons_[pair][value];
    if (button->isChecked()) continue;  // already showing it: nothing sent, the received byte kept
    // Turning the button on counts as a click on it. Its handler runs here rather than through
    // the signal, so that a failed send ends the whole showing, as it ends any other handler.
    {
      QSignalBlocker quiet(button);
      button->setChecked(true);
    }
    SwitchChosen(row, value);
  }
}

}  // namespace dazur
