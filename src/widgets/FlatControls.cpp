#include "widgets/FlatControls.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>
#include <algorithm>

#include "widgets/Accessibility.h"
#include "widgets/Palette.h"

namespace dazur::widgets {

void Name(QWidget* widget, const QString& objectName, const QString& accessibleName) {
  widget->setObjectName(objectName);
  widget->setAccessibleName(accessibleName);
}

QButtonGroup* ExclusiveGroup(QObject* owner, std::initializer_list<QAbstractButton*> buttons) {
  auto* group = new QButtonGroup(owner);
  group->setExclusive(true);
  int id = 0;
  for (QAbstractButton* button : buttons) group->addButton(button, id++);
  return group;
}

void CheckNone(QButtonGroup* group) {
  // An exclusive group refuses to turn its checked button off.
  group->setExclusive(false);
  for (QAbstractButton* button : group->buttons()) button->setChecked(false);
  group->setExclusive(true);
}

TitlePanel::TitlePanel(const QString& caption, QWidget* parent) : QLabel(caption, parent) {
  setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, kTitleColour);
  p.setColor(QPalette::WindowText, Qt::white);
  setPalette(p);
  Bold(this);
}

void TitlePanel::mousePressEvent(QMouseEvent* event) {
  // Any button starts the move, as the title bar of a framed window would.
  QWindow* handle = window()->windowHandle();
  if (handle == nullptr || !handle->startSystemMove()) {
    grab_ = event->globalPosition().toPoint() - window()->frameGeometry().topLeft();
  }
  event->accept();
}

void TitlePanel::mouseMoveEvent(QMouseEvent* event) {
  if (grab_) window()->move(event->globalPosition().toPoint() - *grab_);
  event->accept();
}

void TitlePanel::mouseReleaseEvent(QMouseEvent* event) {
  grab_.reset();
  event->accept();
}

TPanel::TPanel(QWidget* parent, const QColor& background, const QColor& edge) : QFrame(parent), edge_(edge) {
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, background);
  setPalette(p);
}

void TPanel::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  painter.setPen(edge_);
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TabOrder(QWidget* window, std::initializer_list<const char*> names) {
  QWidget* previous = nullptr;
  for (const char* name : names) {
    auto* next = window->findChild<QWidget*>(QString::fromLatin1(name));
    if (!next) continue;
    if (previous) QWidget::setTabOrder(previous, next);
    previous = next;
  }
}

QFrame* FlatPanel(QWidget* parent, const QString& name, const QRect& geometry, const QString& caption) {
  auto* panel = new TPanel(parent, kPanelColour, kEdgeColour);
  Name(panel, name, caption);
  panel->setGeometry(geometry);
  return panel;
}

QFrame* WindowPanel(QWidget* parent, const QString& accessibleName, const QRect& geometry) {
  auto* panel = new TPanel(parent, QColor(192, 192, 192), Qt::black);
  Name(panel, "panMain", accessibleName);
  panel->setGeometry(geometry);
  return panel;
}

QPushButton* FlatButton(QWidget* parent, const QString& name, const QString& caption, const QString& hint,
                        const QRect& geometry) {
  auto* button = new QPushButton(caption, parent);
  Name(button, name, caption.isEmpty() ? hint : caption);
  button->setToolTip(hint);
  button->setGeometry(geometry);
  button->setFocusPolicy(Qt::TabFocus);
  // Every window is a dialog underneath: without this, Return anywhere would press a button.
  button->setAutoDefault(false);
  return button;
}

QLabel* Caption(QWidget* parent, const QString& name, const QString& text, const QRect& geometry,
                Qt::Alignment alignment) {
  auto* label = new QLabel(text, parent);
  Name(label, name, text);
  label->setGeometry(geometry);
  label->setAlignment(alignment);
  return label;
}

TValueLabel::TValueLabel(const QString& caption, const QString& text, QWidget* parent)
    : QLabel(text, parent), caption_(caption) {
  InstallAccessibility();
}

TValueLabel* ValueLabel(QWidget* parent, const QString& name, const QString& caption, const QString& text,
                        const QRect& geometry, Qt::Alignment alignment) {
  auto* label = new TValueLabel(caption, text, parent);
  // No fixed accessible name: it would hide the value the label shows.
  label->setObjectName(name);
  label->setGeometry(geometry);
  label->setAlignment(alignment);
  return label;
}

TStatusBar::TStatusBar(QWidget* parent, const std::vector<int>& widths) : QFrame(parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  for (std::size_t i = 0; i < widths.size(); ++i) {
    auto* panel = new QLabel(this);
    panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    panel->setFixedWidth(widths[i]);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    layout->addWidget(panel);
    panels_.push_back(panel);
  }
  layout->addStretch();
}

void TStatusBar::SetPanelText(int panel, const QString& text) {
  panels_.at(static_cast<std::size_t>(panel))->setText(text);
  panels_.at(static_cast<std::size_t>(panel))->setAccessibleName(text);
}

QString TStatusBar::PanelText(int panel) const { return panels_.at(static_cast<std::size_t>(panel))->text(); }

TBorderlessWindow::TBorderlessWindow(const QString& caption, const QString& title, const QSize& clientSize,
                                     QWidget* parent, bool withMinimise)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint) {
  setWindowTitle(caption);
  setFixedSize(clientSize);
  setAutoFillBackground(true);
  // Handed down to every control of the window.
  QPalette p = palette();
  p.setColor(QPalette::Window, kWindowColour);
  p.setColor(QPalette::Button, kPanelColour);
  p.setColor(QPalette::Base, Qt::white);
  // An open list marks its entry as the title bar is coloured.
  p.setColor(QPalette::Highlight, kTitleColour);
  p.setColor(QPalette::HighlightedText, Qt::white);
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
    p.setColor(QPalette::Disabled, role, kDisabledTextColour);
  setPalette(p);
  panWindow = new TitlePanel(title, this);
  Name(panWindow, "panWindow", title.trimmed());
  if (withMinimise) {
    btMin = FlatButton(this, "btMin", "_", tr("Minimieren"), QRect());
    Bold(btMin);
    connect(btMin, &QPushButton::clicked, this, [this] { showMinimized(); });
  }
  btExit = FlatButton(this, "btExit", "X", tr("Beenden"), QRect());
  Bold(btExit);
  connect(btExit, &QPushButton::clicked, this, [this] { close(); });
}

void TBorderlessWindow::PlaceTitle(QWidget* panel, const QRect& title, int minX, int exitX) {
  for (QWidget* part : std::initializer_list<QWidget*>{panWindow, btMin, btExit}) {
    if (part != nullptr) part->setParent(panel);
  }
  panWindow->setGeometry(title);
  if (btMin) btMin->setGeometry(minX, title.y(), 17, 17);
  btExit->setGeometry(exitX, title.y(), 17, 17);
}

void TBorderlessWindow::CentreOn(const QWidget* other) {
  if (other == nullptr) return;
  const QRect area = other->frameGeometry();
  QPoint at = area.center() - QPoint(width() / 2, height() / 2);
  // Centred on a window near the screen's edge, it would reach beyond it, perhaps with its title
  // bar, by which alone it can be moved: it moves in as far as it must, its top left corner last.
  QScreen* screen = QGuiApplication::screenAt(area.center());
  if (screen == nullptr) screen = other->screen();
  if (screen != nullptr) {
    const QRect free = screen->availableGeometry();
    at.setX(std::max(free.left(), std::min(at.x(), free.right() + 1 - width())));
    at.setY(std::max(free.top(), std::min(at.y(), free.bottom() + 1 - height())));
  }
  move(at);
}

void TBorderlessWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A window given back from the task bar keeps the focus where the user left it.
  if (event->spontaneous()) return;
  if (!titleButtonsLast_) {
    // "_" and "X" come first in creation order; Tab reaches them after the window's controls.
    titleButtonsLast_ = true;
    QWidget* last = nullptr;
    for (QWidget* w = nextInFocusChain(); w != this; w = w->nextInFocusChain()) {
      if (w->window() == this && w != btMin && w != btExit && (w->focusPolicy() & Qt::TabFocus)) last = w;
    }
    if (last != nullptr) {
      for (QWidget* button : {static_cast<QWidget*>(btMin), static_cast<QWidget*>(btExit)}) {
        if (button == nullptr) continue;
        QWidget::setTabOrder(last, button);
        last = button;
      }
    }
  }
  // The first control, not the title's "_", where a Space would minimise the window.
  for (QWidget* w = nextInFocusChain(); w != this; w = w->nextInFocusChain()) {
    if (w->window() == this && w != btMin && w != btExit && (w->focusPolicy() & Qt::TabFocus) &&
        w->isVisibleTo(this) && w->isEnabled()) {
      w->setFocus(Qt::TabFocusReason);
      return;
    }
  }
}

}  // namespace dazur::widgets

namespace dazur::widgets {

void TBorderlessWindow::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      if (escapeCloses_ && btExit) btExit->click();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // No default button: a button that once had the focus must not become Return's target.
      if (okButton_ && okButton_->isEnabled()) okButton_->click();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

}  // namespace dazur::widgets
