#pragma once
// Opens documents, catalogued files and web addresses with the user's default
// application. Never through a shell command line: the address goes to the desktop
// as it is. Tests install an opener that records instead.
#include <QString>
#include <QUrl>

#include <functional>
#include <string>

namespace qv2::desktop {

using Opener = std::function<bool(const QUrl& url)>;

// Installs an opener and returns the previous one; an empty opener restores the desktop.
Opener SetOpener(Opener opener);

// True when the desktop accepted the request.
bool OpenUrl(const QUrl& url);
bool OpenFile(const std::string& localPath);

// Runs the desktop's opener program with the target as its one argument and judges by its
// exit status: an opener that ends at once says whether something took the target; one
// still running after judgeMs runs the viewer itself and counts as success. False when the
// program cannot be started.
bool RunOpener(const QString& program, const QString& target, int judgeMs);

}  // namespace qv2::desktop
