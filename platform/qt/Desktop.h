#pragma once
// Opens documents, catalogued files and web addresses with the user's default
// application. Never through a shell command line: the address goes to the desktop
// as it is. Tests install an opener that records instead.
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

}  // namespace qv2::desktop
