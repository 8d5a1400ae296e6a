/*
 * Declares the panel widget that the document and other panes reach through the ICategoriesPanel
 * interface. It holds the controls, the two texts exchanged with them, and the little state that
 * must last from one event to the next: the name before an edit, the list last right-clicked and
 * two flags.
 */
#pragma once
// The categories panel (form 101): all categories of the catalogue, those attached to
// the current disc, and the current disc's notes.
#include <QWidget>

#include <string>
#include <vector>

#include "shell/Panes.h"
#include "shell/View.h"

class CCategoryList;
class CQVDisc;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTreeWidgetItem;

namespace qv2 {
class CIconButton;
}

class CCategoriesView : public QWidget, public CView, public qv2::ICategoriesPanel {
    Q_OBJECT
public:
    explicit CCategoriesView(CQV2Doc* document, QWidget* parent = nullptr);

    // Fills the panel from the document; the controls already exist, since the constructor builds
    // them.
    void OnInitialUpdate() override;
    QWidget* Widget() override { return this; }

    // Reloads the attached list and the notes from the document's current disc, which must be set
    // before the call.
    void ShowCurrentDiscCategories() override;
    void FillAttachedList() override;

    void OnButtonNewCategory() override;
    void OnButtonSaveNotes() override;
    void OnDeleteCategory() override;
    void OnRemoveFromCD() override;
    void OnAttachToCD();
    void OnAttachToFile();
    void OnRenameCategory();
    void OnViewCDs();

    // The controls, by resource number.
    QWidget* Control(int id) const;
    CCategoryList* AllList() const { return m_pAll; }
    CCategoryList* AttachedList() const { return m_pAttached; }
    QLineEdit* NewCategoryEdit() const { return m_pNewCategory; }
    QPlainTextEdit* NotesEdit() const { return m_pNotes; }

    // The values exchanged with the controls (catalogue bytes).
    std::string m_strNewCategory;
    // Notes with CR LF line ends, as the catalogue stores them.
    std::string m_strNotes;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    enum class ClickedList { All, Attached };

    void BuildControls();
    void ReadControls();
    void ShowValues();
    bool CatalogueEmpty() const;
    // The disc of the catalogue with the current disc's number, or none.
    CQVDisc* StoredDisc() const;
    void RefreshCurrentDisc();
    void FillAllList(const std::vector<std::string>& names);
    void SelectedCategoriesFromList();
    void WriteNotes();

    void OnChangeNewCategory();
    void OnChangeNotes();
    void OnAllListClicked();
    void OnAttachedListClicked();
    void OnBeginLabelEdit(QTreeWidgetItem* item);
    void OnEndLabelEdit(QTreeWidgetItem* item, const QString& text);

    // The controls are children of this widget, so Qt deletes them with it.
    QLineEdit* m_pNewCategory = nullptr;
    qv2::CIconButton* m_pNewButton = nullptr;
    CCategoryList* m_pAll = nullptr;
    CCategoryList* m_pAttached = nullptr;
    QPlainTextEdit* m_pNotes = nullptr;
    QPushButton* m_pSaveNotes = nullptr;
    // Number and widget of each registered control; the pointers do not own.
    std::vector<std::pair<int, QWidget*>> m_controls;

    // Set when an edit begins; RenameEverywhere looks for this name when it ends.
    std::string m_strOldName;
    ClickedList m_lastRightClicked = ClickedList::All;
    // True while ShowValues writes to the controls, so that OnChangeNotes ignores the change.
    bool m_bShowingValues = false;
    bool m_bFirstUpdate = true;
};
