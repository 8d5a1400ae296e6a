#pragma once
// The user guide shown inside the program, for desktops that cannot open it themselves
// (no launcher installed, a minimal session). One window; asking again brings it forward.
#include <QDialog>
#include <QString>

class QTextBrowser;

namespace qv2 {

class CHelpWindow : public QDialog {
    Q_OBJECT
public:
    explicit CHelpWindow(QWidget* parent = nullptr);
    // Shows the guide at the section named by the fragment ("" for its top).
    void ShowGuide(const QString& guidePath, const QString& section);
    QTextBrowser* Browser() const { return m_pBrowser; }

private:
    QTextBrowser* m_pBrowser;
};

// The open help window, or a new one, showing the guide at the section.
CHelpWindow* ShowHelpWindow(const QString& guidePath, const QString& section = {});
// The help window when one is open.
CHelpWindow* OpenHelpWindow();

}  // namespace qv2
