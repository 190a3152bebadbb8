#include "app/ErrorText.h"

namespace dazur {

std::string ErrorBoxText(const std::string& message) {
  if (message.empty()) return message;
  const auto last = static_cast<unsigned char>(message.back());  // a UTF-8 tail byte sorts high too
  return last > static_cast<unsigned char>('.') ? message + "." : message;
}

}  // namespace dazur
