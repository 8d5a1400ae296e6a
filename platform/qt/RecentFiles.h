#pragma once
// The list of the most recently used catalogues, kept in the per-user store under the
// key "QV2" (QSettings; tests isolate it with QStandardPaths::setTestModeEnabled).
#include <QString>
#include <QStringList>

namespace qv2::platform {

class CRecentFileList {
public:
    static constexpr int kDefaultSize = 4;
    explicit CRecentFileList(int size = kDefaultSize);

    void ReadList();
    void WriteList() const;
    // Puts the file at the head, removing an older entry of it and the oldest beyond the size.
    void Add(const QString& path);
    void Remove(int index);
    const QStringList& Files() const { return m_files; }
    int Size() const { return m_size; }

private:
    int m_size;
    QStringList m_files;
};

}  // namespace qv2::platform
