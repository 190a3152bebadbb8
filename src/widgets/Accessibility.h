#pragma once
// What assistive technology (AT-SPI, UI Automation) sees of our own widgets: the slider as a
// slider with its caption, value, minimum and maximum, settable as a user would; a value label
// as the text it shows, tied to its caption. Qt's own controls need nothing from here.

namespace dazur::widgets {

// Registers the interfaces with Qt once; every widget of ours calls it when it is created.
void InstallAccessibility();

}  // namespace dazur::widgets
