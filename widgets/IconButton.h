#pragma once
// The icon push buttons of the program's forms: a caption or none, an icon, a tooltip
// and a background colour.
#include <QColor>
#include <QIcon>
#include <QPushButton>
#include <QString>

namespace qv2 {

class CIconButton : public QPushButton {
    Q_OBJECT
public:
    explicit CIconButton(QWidget* parent = nullptr);

    void SetIcon(const QIcon& icon, int size = 24);
    void SetTooltipText(const QString& text) { setToolTip(text); }
    void SetBackground(const QColor& colour);
    QColor Background() const { return m_background; }

private:
    QColor m_background;
};

// The system's button face made lighter by 30 in each of red, green and blue
// (saturating at 255), the colour of the forms' icon buttons.
QColor LightButtonFace();

// The icon of a resource number of the forms' buttons (the one picture table of
// widgets/Pictures.h).
QIcon FormIcon(int resourceId);

}  // namespace qv2
