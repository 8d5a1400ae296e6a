/*
 * Looks for the guide in three places in a fixed order and returns the first that is an existing
 * file.
 */
#include "shell/HelpDocument.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "shell/ProductInfo.h"

namespace qv2 {

QString FindHelpDocument() {
    const QString name = QString::fromLatin1(product::kHelpDocument);
    const QDir programDir(QCoreApplication::applicationDirPath());
    const QStringList candidates = {
        programDir.filePath(name),
        programDir.filePath("../share/qv2/" + name),
        QStandardPaths::locate(QStandardPaths::GenericDataLocation, "qv2/" + name),
    };
    // locate gives an empty text when it finds nothing; canonicalFilePath removes the ".." and
    // resolves symbolic links.
    for (const QString& candidate : candidates)
        if (!candidate.isEmpty() && QFileInfo(candidate).isFile()) return QFileInfo(candidate).canonicalFilePath();
    return {};
}

}  // namespace qv2
