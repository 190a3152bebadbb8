#pragma once
// The text an error box shows: the exception's text with a full stop added when its last
// character sorts after the full stop (letters and digits do; "!" and ")" do not).
#include <string>

namespace dazur {

std::string ErrorBoxText(const std::string& message);

}  // namespace dazur
