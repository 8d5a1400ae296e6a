/*
 * Lets the user prune the remembered lists held in m_lists. Choosing a list fills the box from its
 * working copy, and the remove buttons change the copy first and then bring the box into line.
 * Save puts the copies into the disc list's own settings and writes the catalogue at once, without
 * waiting for OK.
 */
#include "settings/DialogSheetActiveList.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "core/DiscList.h"
#include "core/Messages.h"
#include "settings/PageSave.h"
#include "widgets/ScreenText.h"

namespace {
// Remove compares exact bytes, so they are kept beside the displayed text instead of being
// converted back from it.
constexpr int kBytesRole = Qt::UserRole;  // an entry's catalogue bytes
}

CDialogSheetActiveList::CDialogSheetActiveList(QWidget* parent) : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* group = new QGroupBox("List Options", this);
    auto* grid = new QGridLayout(group);
    m_pChoice = new QComboBox(group);
    m_pChoice->setObjectName(QString::number(kComboList));
    // A sorted drop-down list that starts with no choice.
    m_pChoice->addItems({qv2::settings::kLendList, qv2::settings::kSearchList});
    // Adding items to an empty QComboBox selects the first one, so the choice has to be cleared
    // after addItems.
    m_pChoice->setCurrentIndex(-1);
    m_pChoice->setPlaceholderText("Choose a list");
    m_pEntries = new QListWidget(group);
    m_pEntries->setObjectName(QString::number(kListEntries));
    m_pEntries->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pRemove = new QPushButton("Remove", group);
    m_pRemoveAll = new QPushButton("Remove All", group);
    m_pSave = new QPushButton("Save", group);
    m_pRemove->setObjectName(QString::number(kButtonRemove));
    m_pRemoveAll->setObjectName(QString::number(kButtonRemoveAll));
    m_pSave->setObjectName(QString::number(kButtonSave));
    m_pSave->setToolTip("Writes the catalogue to its file now, with these lists");
    // Buttons in a QDialog are auto-default unless told otherwise, and a focused one would then
    // take Enter away from OK.
    for (QPushButton* b : {m_pRemove, m_pRemoveAll, m_pSave}) b->setAutoDefault(false);
    grid->addWidget(new QLabel("List:", group), 0, 0);
    grid->addWidget(m_pChoice, 0, 1);
    grid->addWidget(m_pEntries, 1, 0, 4, 2);
    grid->addWidget(m_pRemove, 1, 2);
    grid->addWidget(m_pRemoveAll, 2, 2);
    grid->setRowStretch(3, 1);
    grid->addWidget(m_pSave, 4, 2);
    grid->setColumnStretch(1, 1);
    outer->addWidget(group);

    // activated fires only when the user picks an entry, not when code sets the index.
    connect(m_pChoice, &QComboBox::activated, this, &CDialogSheetActiveList::OnSelendokComboList);
    connect(m_pRemove, &QPushButton::clicked, this, &CDialogSheetActiveList::OnButtonRemove);
    connect(m_pRemoveAll, &QPushButton::clicked, this, &CDialogSheetActiveList::OnButtonRemoveAll);
    connect(m_pSave, &QPushButton::clicked, this, &CDialogSheetActiveList::OnButtonSave);
}

// Sorts only the copy from ChosenEntries; the remembered order in m_lists stays. The stable sort
// keeps entries that differ only in case in that order: {beta, Alpha, BETA} shows as Alpha, beta,
// BETA.
void CDialogSheetActiveList::FillEntries() {
    m_pEntries->clear();
    qv2::StringList entries = m_lists.ChosenEntries();
    // The box is sorted as the system's list boxes sort: letters without regard to case.
    std::stable_sort(entries.begin(), entries.end(), [](const std::string& a, const std::string& b) {
        return QString::compare(qv2::ToScreenText(a), qv2::ToScreenText(b), Qt::CaseInsensitive) < 0;
    });
    for (const std::string& entry : entries) {
        // Passing the box as parent appends the item and gives the box ownership, so clear()
        // deletes it.
        auto* item = new QListWidgetItem(qv2::ToScreenText(entry), m_pEntries);
        item->setData(kBytesRole, QByteArray::fromStdString(entry));
    }
}

// The drop-down texts are the very constants that Choose expects, so the text can be passed on as
// it is.
void CDialogSheetActiveList::OnSelendokComboList() {
    m_lists.Choose(m_pChoice->currentText().toStdString());
    FillEntries();
}

// The selected bytes are collected before anything changes, because FillEntries deletes the items.
void CDialogSheetActiveList::OnButtonRemove() {
    std::vector<std::string> texts;
    for (int i = 0; i < m_pEntries->count(); ++i) {
        const QListWidgetItem* item = m_pEntries->item(i);
        if (item->isSelected()) texts.push_back(item->data(kBytesRole).toByteArray().toStdString());
    }
    if (m_lists.Chosen() == qv2::settings::kSearchList || m_lists.Chosen() == qv2::settings::kLendList) {
        // Remove runs once, in the loop's initialiser; the loop then shows one message per text
        // not found. With three selected and one missing, two entries go and one message appears.
        for (std::size_t i = 0, n = m_lists.Remove(texts).size(); i < n; ++i)
            qv2::ShowMessage(qv2::settings::kNotInListText);
    }
    FillEntries();
}

void CDialogSheetActiveList::OnButtonRemoveAll() {
    m_lists.RemoveAll();
    m_pEntries->clear();
}

// The path is checked before StoreInto, so a catalogue without a file keeps its settings
// untouched. The lists must be stored before the write to be part of the file. A missing list
// brings a message but does not stop the write.
void CDialogSheetActiveList::OnButtonSave() {
    if (!m_pDiscs) return;
    if (m_strPathName.empty()) {
        qv2::ShowMessage(qv2::settings::kSaveDocumentFirstText, qv2::MsgIcon::Information);
        return;
    }
    for (int i = 0, missing = m_lists.StoreInto(m_pDiscs->m_pSettings); i < missing; ++i)
        qv2::ShowMessage(qv2::settings::kListMissingText);
    if (m_writeCatalogue) m_writeCatalogue(*m_pDiscs, m_strPathName);
}
