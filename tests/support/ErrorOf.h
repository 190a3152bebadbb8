#pragma once
// The text an action raised as Error, or "(nothing raised)".
#include <functional>
#include <string>

namespace dazur::test {

template <typename Error>
std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Error& error) {
    return error.what();
  }
  return "(nothing raised)";
}

}  // namespace dazur::test
