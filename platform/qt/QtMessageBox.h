#pragma once
// The message-box sink of the window program: qv2::ShowMessage shows a QMessageBox
// owned by the active window.
namespace qv2::platform {

void InstallQtMessageBoxes();

}  // namespace qv2::platform
