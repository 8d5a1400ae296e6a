#pragma once
// The unused disc numbers (dialog 138), with their count.
#include <QDialog>

#include "collection/Gaps.h"

class CSortableList;
class QLabel;
class QTreeWidgetItem;

class CDialogGaps : public QDialog {
    Q_OBJECT
public:
    explicit CDialogGaps(const qv2::gaps::CGapReport& report, QWidget* parent = nullptr);

    CSortableList* List() const { return m_pList; }
    QLabel* Count() const { return m_pCount; }

private:
    void KeepNoteLast();

    CSortableList* m_pList;
    QLabel* m_pCount;
    QTreeWidgetItem* m_pNote = nullptr;  // "... N more" when the list is cut
};
