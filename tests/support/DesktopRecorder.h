#pragma once
// Records what the program asks the desktop to open, instead of opening it.
#include <QUrl>

#include <vector>

#include "platform/qt/Desktop.h"

namespace qv2::test {

class DesktopRecorder {
public:
    DesktopRecorder() {
        m_previous = desktop::SetOpener([this](const QUrl& url) {
            m_opened.push_back(url);
            return m_succeed;
        });
    }
    ~DesktopRecorder() { desktop::SetOpener(std::move(m_previous)); }
    DesktopRecorder(const DesktopRecorder&) = delete;
    DesktopRecorder& operator=(const DesktopRecorder&) = delete;

    // Whether the desktop reports success.
    void Succeed(bool succeed) { m_succeed = succeed; }
    const std::vector<QUrl>& Opened() const { return m_opened; }

private:
    desktop::Opener m_previous;
    std::vector<QUrl> m_opened;
    bool m_succeed = true;
};

}  // namespace qv2::test
