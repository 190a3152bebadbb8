// The yardstick for dazur's start: an empty borderless Qt window of the main window's size.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
  window.setWindowTitle("bare");
  window.setFixedSize(535, 479);
  window.show();
  return QApplication::exec();
}
