#pragma once
// A text in the user's language as a QString, for code on QtCore that has no QObject of its own
// to call tr() (the library, the monitor's meanings). lupdate reads TrQ as
// QCoreApplication::translate, context first, so the text must stand in the call itself: a helper
// taking the text as a variable would hide it from the translation.
#include <QCoreApplication>
#include <QString>

namespace dazur {

inline QString TrQ(const char* context, const char* source) { return QCoreApplication::translate(context, source); }

}  // namespace dazur
