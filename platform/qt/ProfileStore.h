#pragma once
// The per-user store of the program, under the key "QV2" (QSettings; tests isolate it
// with QStandardPaths::setTestModeEnabled). It holds the recent-file list and the few
// values a user may point elsewhere, such as the Tips And Tricks address.
#include <QString>

namespace qv2::platform {

// The text stored under section/entry, or the fallback when there is none.
QString ReadProfileString(const QString& section, const QString& entry, const QString& fallback);

}  // namespace qv2::platform
