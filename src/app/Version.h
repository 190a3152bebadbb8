/*
 * The program's version, printed by --version and given to QApplication.
 */
#pragma once

namespace dazur {
inline constexpr const char* kVersion = "0.1.0";
}
