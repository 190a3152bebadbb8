/*
 * Translates texts through Qt's translator and fills numbered placeholders in one pass.
 */
#include "app/Tr.h"

#include <QCoreApplication>

namespace dazur {

std::string Tr(const char* context, const char* source) {
  return QCoreApplication::translate(context, source).toStdString();
}

std::string Tr(const char* context, std::string_view source) { return Tr(context, std::string(source).c_str()); }

std::string Arg(std::string_view pattern, std::initializer_list<std::string_view> args) {
  std::string result;
  result.reserve(pattern.size());
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // For example, Arg("%2 von %1", {"a", "b"}) gives "b von a"; "%0", a number beyond the
    // arguments, or a final "%" is copied unchanged.
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
      const auto n = static_cast<std::size_t>(pattern[i + 1] - '1');
      if (n < args.size()) {
        result += *(args.begin() + n);
        ++i;
        continue;
      }
    }
    result += pattern[i];
  }
  return result;
}

}  // namespace dazur
