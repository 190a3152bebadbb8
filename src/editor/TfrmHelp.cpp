#include "editor/TfrmHelp.h"

#include <QCoreApplication>
#include <QFile>
#include <QPushButton>
#include <QTextBrowser>

#include "app/ErrorGuard.h"

namespace dazur {

QString TfrmHelp::GuideResource() {
  // The file name is the translated text, so the guide follows the language of every other text.
  return QStringLiteral(":/guide/") + tr("user-guide.de.md");
}

TfrmHelp::TfrmHelp(WindowOpener& windows, QWidget* parent)
    : TBorderlessWindow(tr("Hilfe"),
                        tr(" Hilfe"), QSize(560, 600), parent) {
  setObjectName("frmHelp");
  auto* frame = widgets::FlatPanel(this, "panHelp", QRect(3, 3, 554, 594));
  PlaceTitle(frame, QRect(6, 6, 498, 17), 508, 530);

  text_ = new QTextBrowser(frame);
  widgets::Name(text_, "txtGuide", tr("Kurzanleitung"));
  text_->setGeometry(6, 30, 542, 532);
  text_->setOpenExternalLinks(true);
  QFile guide(GuideResource());
  if (guide.open(QIODevice::ReadOnly)) {
    text_->setMarkdown(QString::fromUtf8(guide.readAll()));
  } else {
    // Only a broken build lacks it; the window still says where the guide lives.
    text_->setPlainText(guide.fileName());
  }

  auto* about = widgets::FlatButton(frame, "btAbout", tr("Über dazur"), "",
                                    QRect(6, 570, 97, 17));
  connect(about, &QPushButton::clicked, this, Guarded([&windows] { windows.ShowWindow(Window::Info); }));
  auto* ok = widgets::FlatButton(frame, "btnOK", "OK", "", QRect(491, 570, 57, 17));
  SetOkButton(ok);
  connect(ok, &QPushButton::clicked, this, [this] { close(); });
}

}  // namespace dazur
