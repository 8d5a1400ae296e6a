#pragma once
// The CDDB site list in a combo box: the ten entries in their order, each with its
// 18 x 12 flag. The CDDB dialog and the CDDB settings page show it.
#include <QIcon>

#include <cstddef>

class QComboBox;

namespace qv2::cddb {

QIcon SiteFlag(std::size_t position);
// Appends the ten entries; the edit text stays as it was.
void AddSiteEntries(QComboBox* combo);

}  // namespace qv2::cddb
