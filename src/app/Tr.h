#pragma once
// The program's texts in the user's language, for code that uses no Qt classes itself: the
// protocol, the state, the parsers, the parameter tables and their error texts. The German text is
// the source; the translator installed at start-up gives the English one, and where none is
// installed (the tests, the command-line tools) every text stays German.
//
// lupdate reads DAZUR_TR_NOOP as QT_TRANSLATE_NOOP and Tr as QCoreApplication::translate, so both
// take the context first. Core texts all use the context "dazur": a text marked in a table is
// translated where it is shown, and the one context means the two places cannot disagree.
#include <initializer_list>
#include <string>
#include <string_view>

// Marks a text (a table's caption, a constant) for translation where it is shown.
#define DAZUR_TR_NOOP(context, text) text

namespace dazur {

// source in the user's language.
std::string Tr(const char* context, const char* source);
// The same for a table's text held as a view.
std::string Tr(const char* context, std::string_view source);

// pattern with %1 .. %9 replaced by args[0] .. args[8], all in one pass: an argument's own "%2"
// stays as it is. A translated text keeps the numbers and may reorder them.
std::string Arg(std::string_view pattern, std::initializer_list<std::string_view> args);

}  // namespace dazur
