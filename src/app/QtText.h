#pragma once
// The core's texts as QStrings, in the user's language, for the windows and for code on QtCore
// that has no QObject of its own to call tr() (the library, the monitor's meanings).
//
// lupdate reads TrQ as QCoreApplication::translate, context first, so the text must stand in the
// call itself: a helper taking the text as a variable would hide it from the translation.
#include <QCoreApplication>
#include <QString>
#include <string_view>

#include "app/Tr.h"

namespace dazur {

inline QString TrQ(const char* context, const char* source) { return QCoreApplication::translate(context, source); }

// A UTF-8 text of the core (a name, a value's text) as it is.
inline QString QText(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A text of a parameter table, marked there with DAZUR_TR_NOOP, in the user's language.
inline QString TableText(std::string_view text) { return QText(Tr("dazur", text)); }

}  // namespace dazur
