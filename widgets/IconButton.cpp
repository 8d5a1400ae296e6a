/*
 * Sets a push button's icon and palette colour, and supplies the colour and pictures the forms
 * give to such buttons.
 */
#include "widgets/IconButton.h"

#include <QApplication>
#include <QPalette>

#include "widgets/Pictures.h"

namespace qv2 {

CIconButton::CIconButton(QWidget* parent) : QPushButton(parent) {}

void CIconButton::SetIcon(const QIcon& icon, int size) {
    setIcon(icon);
    setIconSize(QSize(size, size));
}

void CIconButton::SetBackground(const QColor& colour) {
    m_background = colour;
    // Changing a copy of the current palette leaves its other colours as they are.
    QPalette p = palette();
    p.setColor(QPalette::Button, colour);
    setPalette(p);
}

QColor LightButtonFace() {
    const QColor face = QApplication::palette().color(QPalette::Button);
    // 200 becomes 230; 240 would be 270 and stops at 255.
    auto lift = [](int v) { return v + 30 > 255 ? 255 : v + 30; };
    return QColor(lift(face.red()), lift(face.green()), lift(face.blue()));
}

QIcon FormIcon(int resourceId) { return pictures::Picture(resourceId); }

}  // namespace qv2
