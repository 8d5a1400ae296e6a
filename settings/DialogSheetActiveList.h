#pragma once
// The list page of the settings dialog (form 170): the remembered search texts and
// borrower names, edited on copies that reach the settings at OK or at "Save".
#include <QWidget>

#include <string>

#include "settings/PageSave.h"

#include "settings/ActiveLists.h"

class CDiscList;
class QComboBox;
class QListWidget;
class QPushButton;

class CDialogSheetActiveList : public QWidget {
    Q_OBJECT
public:
    enum ControlId { kComboList = 1085, kListEntries = 1037, kButtonRemove = 1081, kButtonRemoveAll = 1082,
                     kButtonSave = 1083 };

    explicit CDialogSheetActiveList(QWidget* parent = nullptr);

    // Handed over by the settings dialog.
    CDiscList* m_pDiscs = nullptr;
    std::string m_strPathName;
    // How "Save" writes the file; the document's writer in the program.
    qv2::settings::CatalogueWriter m_writeCatalogue;
    qv2::settings::CActiveLists m_lists;  // the working copies and the chosen list

    void OnSelendokComboList();
    void OnButtonRemove();
    void OnButtonRemoveAll();
    void OnButtonSave();

    QComboBox* ListChoice() const { return m_pChoice; }
    QListWidget* Entries() const { return m_pEntries; }
    QPushButton* RemoveButton() const { return m_pRemove; }
    QPushButton* RemoveAllButton() const { return m_pRemoveAll; }
    QPushButton* SaveButton() const { return m_pSave; }

private:
    void FillEntries();

    QComboBox* m_pChoice = nullptr;
    QListWidget* m_pEntries = nullptr;
    QPushButton* m_pRemove = nullptr;
    QPushButton* m_pRemoveAll = nullptr;
    QPushButton* m_pSave = nullptr;
};
