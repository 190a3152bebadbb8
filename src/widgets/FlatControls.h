#pragma once
// The flat controls and the borderless window frame every window shares: a title panel that
// moves the window as a title bar would, "_" and "X" buttons, flat panels and a status bar.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

namespace dazur::widgets {

// Names an object for code and for screen readers alike. The object's name is the code's own: a
// screen reader never says it, so without a caption the widget has no accessible name.
void Name(QWidget* widget, const QString& objectName, const QString& accessibleName);

// Tab goes through the named controls of the window in this order (reading order where creation
// order is not); a name the window lacks is passed over.
void TabOrder(QWidget* window, std::initializer_list<const char*> names);

// Makes buttons one exclusive group of their own. Qt otherwise joins every auto-exclusive button
// under one parent into a single group, whatever pair the window meant.
QButtonGroup* ExclusiveGroup(QObject* owner, std::initializer_list<QAbstractButton*> buttons);
// Turns every button of an exclusive group off, as a value that matches none of them shows.
void CheckNone(QButtonGroup* group);

// The title panel: pressing a mouse button on it hands the move over to the window system.
class TitlePanel : public QLabel {
  Q_OBJECT
 public:
  TitlePanel(const QString& caption, QWidget* parent);
 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
 private:
  // Where the press was, relative to the window, while the window moves itself: a desktop
  // without a window manager (or one that refuses) does not move it for us.
  std::optional<QPoint> grab_;
};

// A panel of one colour with a one-pixel edge.
class TPanel : public QFrame {
  Q_OBJECT
 public:
  TPanel(QWidget* parent, const QColor& background, const QColor& edge);
 protected:
  void paintEvent(QPaintEvent* event) override;
 private:
  QColor edge_;
};

// caption: what the panel groups, as a screen reader says it; none for a panel that only frames.
QFrame* FlatPanel(QWidget* parent, const QString& name, const QRect& geometry, const QString& caption = {});
// The silver, black-edged panel that holds a whole window, named panMain.
QFrame* WindowPanel(QWidget* parent, const QString& accessibleName, const QRect& geometry);
QPushButton* FlatButton(QWidget* parent, const QString& name, const QString& caption, const QString& hint,
                        const QRect& geometry);
QLabel* Caption(QWidget* parent, const QString& name, const QString& text, const QRect& geometry,
                Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);

// A value label: the value of a control, shown beside the control's caption. Assistive
// technology reads it as "<caption>: <shown text>" and hears of every new text, so a screen
// reader says what a sighted user reads ("Cutoff: 41"). Set its value with setText as usual.
class TValueLabel : public QLabel {
  Q_OBJECT
 public:
  TValueLabel(const QString& caption, const QString& text, QWidget* parent);
  const QString& CaptionText() const { return caption_; }
 private:
  QString caption_;
};

// A value label named name (lblCutoffWert) for the control captioned caption ("Cutoff").
TValueLabel* ValueLabel(QWidget* parent, const QString& name, const QString& caption, const QString& text,
                        const QRect& geometry, Qt::Alignment alignment = Qt::AlignCenter);

// Status bar of fixed-width panels.
class TStatusBar : public QFrame {
  Q_OBJECT
 public:
  TStatusBar(QWidget* parent, const std::vector<int>& widths);
  void SetPanelText(int panel, const QString& text);
  QString PanelText(int panel) const;
 private:
  std::vector<QLabel*> panels_;
};

// A borderless top-level window with the title panel panWindow and the buttons btMin and btExit.
// A dialog underneath, so that any window can also be shown modally.
class TBorderlessWindow : public QDialog {
  Q_OBJECT
 public:
  TBorderlessWindow(const QString& caption, const QString& title, const QSize& clientSize, QWidget* parent = nullptr,
                    bool withMinimise = true);
  TitlePanel* panWindow = nullptr;
  QPushButton* btMin = nullptr;
  QPushButton* btExit = nullptr;
  // Puts the title row on the panel that frames the window: the title from its rectangle's left to
  // the buttons, which sit at minX and exitX (minX unused where the window cannot be minimised).
  void PlaceTitle(QWidget* panel, const QRect& title, int minX, int exitX);
  // Centres the window on another before it is shown, inside the free area of that screen.
  void CentreOn(const QWidget* other);
  // The button Return and Enter press, where the window has an OK.
  void SetOkButton(QPushButton* button) { okButton_ = button; }
  // The main window's Escape ends notes, never the program.
  void SetEscapeCloses(bool closes) { escapeCloses_ = closes; }
 protected:
  // Escape closes the window as its X does (a modal one is cancelled); Return and Enter press OK.
  void keyPressEvent(QKeyEvent* event) override;
  // Each opening starts with the focus on the window's first control.
  void showEvent(QShowEvent* event) override;
 private:
  QPushButton* okButton_ = nullptr;
  bool escapeCloses_ = true;
  bool titleButtonsLast_ = false;  // moved behind the controls in the Tab order
};

}  // namespace dazur::widgets
