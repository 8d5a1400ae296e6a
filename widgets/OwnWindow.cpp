/*
 * Forces the native window into being, since windowHandle() is null before that.
 */
#include "widgets/OwnWindow.h"

#include <QWidget>
#include <QWindow>

namespace qv2 {

void MakeOwnWindow(QWidget& window) {
    window.winId();
    if (QWindow* handle = window.windowHandle()) handle->setTransientParent(nullptr);
}

}  // namespace qv2
