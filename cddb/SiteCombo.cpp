#include "cddb/SiteCombo.h"

#include <QComboBox>

#include "cddb/CddbSites.h"

namespace qv2::cddb {

QIcon SiteFlag(std::size_t position) {
    if (position >= kSiteCount) return {};
    return QIcon(QStringLiteral(":/") + QString::fromLatin1(Sites()[position].flagIcon));
}

void AddSiteEntries(QComboBox* combo) {
    const QString edit = combo->currentText();
    combo->setIconSize(QSize(18, 12));
    for (std::size_t i = 0; i < kSiteCount; ++i) combo->addItem(SiteFlag(i), QString::fromLatin1(Sites()[i].entry));
    // Adding the first item to an editable combo would put it into the edit field.
    combo->setEditText(edit);
}

}  // namespace qv2::cddb
