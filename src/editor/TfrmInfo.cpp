/*
 * Builds the modal about box: a bold 18-pixel program title, the version line from kVersion and a
 * wrapped contact text, all centred, with a single default OK button that accepts the dialog.
 */
#include "editor/TfrmInfo.h"

#include <QLabel>

#include "app/Version.h"

namespace dazur {

TfrmInfo::TfrmInfo(QWidget* parent) : TBorderlessWindow(tr("Info"), tr(" Info"), QSize(300, 170), parent, false) {
  setObjectName("frmInfo");
  setModal(true);
  auto* panel = widgets::FlatPanel(this, "panInfo", QRect(3, 3, 294, 164));
  PlaceTitle(panel, QRect(6, 6, 258, 17), 0, 270);
  auto* title = widgets::Caption(panel, "lblProgramm", "dazur", QRect(8, 32, 278, 24), Qt::AlignCenter);
  // Copies the caption's current font, so only its size and weight change.
  QFont large = title->font();
  large.setPixelSize(18);
  large.setBold(true);
  title->setFont(large);
  widgets::Caption(panel, "lblVersion", tr("Version %1").arg(kVersion), QRect(8, 60, 278, 16),
                   Qt::AlignCenter);
  auto* contact = widgets::Caption(panel, "lblKontakt",
                                   tr("Sound-Editor für die Groovebox\n"
                                      "Fragen und Fehlermeldungen an das dazur-Team"),
                                   QRect(8, 82, 278, 40), Qt::AlignCenter);
  contact->setWordWrap(true);
  auto* ok = widgets::FlatButton(panel, "btOK", tr("OK"), tr("Schließen"), QRect(118, 134, 57, 17));
  // As the default button, it is pressed by Enter, which closes the box through accept.
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace dazur
