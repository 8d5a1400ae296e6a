#pragma once
// A window that minimises itself so that the main window shows what it found must
// not be transient for the main window: desktops minimise a transient window
// together with the window it belongs to. Call before the window is first shown;
// it stays a child of its owner for its lifetime.
class QWidget;

namespace qv2 {

void MakeOwnWindow(QWidget& window);

}  // namespace qv2
