#pragma once
// Strict UTF-8, as the text files from outside are checked against: no overlong forms, no
// surrogates, nothing beyond U+10FFFF.
#include <string_view>

namespace dazur {

bool IsValidUtf8(std::string_view text);

}  // namespace dazur
