/*
 * Keeps the list newest first in memory and stores it as File1, File2 and so on. Add and Remove
 * write at once, so ReadList has to run before them, or the write replaces the stored list with
 * what is in memory.
 */
#include "platform/qt/RecentFiles.h"

#include <QFileInfo>
#include <QSettings>

namespace qv2::platform {

namespace {
constexpr const char* kStoreKey = "QV2";
constexpr const char* kSection = "Recent File List";

QSettings Store() { return QSettings(QSettings::NativeFormat, QSettings::UserScope, kStoreKey, kStoreKey); }

// canonicalFilePath resolves links, so a file opened directly and through a link is one entry; it
// is empty for a missing file, hence the absolute path.
QString Canonical(const QString& path) {
    const QFileInfo info(path);
    return info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
}
}  // namespace

CRecentFileList::CRecentFileList(int size) : m_size(size) {}

void CRecentFileList::ReadList() {
    m_files.clear();
    QSettings store = Store();
    store.beginGroup(kSection);
    for (int i = 1; i <= m_size; ++i) {
        const QString file = store.value(QString("File%1").arg(i)).toString();
        // Gaps close up: without a File2, File3 becomes the second entry.
        if (!file.isEmpty()) m_files.append(file);
    }
}

void CRecentFileList::WriteList() const {
    QSettings store = Store();
    store.beginGroup(kSection);
    for (int i = 1; i <= m_size; ++i) {
        const QString key = QString("File%1").arg(i);
        // Keys past the list's end are removed, or a dropped file would return at the next
        // ReadList.
        if (i <= m_files.size())
            store.setValue(key, m_files[i - 1]);
        else
            store.remove(key);
    }
}

void CRecentFileList::Add(const QString& path) {
    const QString file = Canonical(path);
    // Opening the file that heads the list again changes nothing: no write, which would
    // lock and flush the settings file at every start with the last catalogue.
    if (!m_files.isEmpty() && m_files.front() == file) return;
    // A known file moves to the head instead of appearing twice.
    m_files.removeAll(file);
    m_files.prepend(file);
    while (m_files.size() > m_size) m_files.removeLast();
    WriteList();
}

void CRecentFileList::Remove(int index) {
    if (index < 0 || index >= m_files.size()) return;
    m_files.removeAt(index);
    WriteList();
}

}  // namespace qv2::platform
