/*
 * Reads one text from the user's QSettings store; an entry stored as an empty text gives the
 * fallback too.
 */
#include "platform/qt/ProfileStore.h"

#include <QSettings>

namespace qv2::platform {

QString ReadProfileString(const QString& section, const QString& entry, const QString& fallback) {
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, "QV2", "QV2");
    store.beginGroup(section);
    const QString value = store.value(entry).toString();
    return value.isEmpty() ? fallback : value;
}

}  // namespace qv2::platform
