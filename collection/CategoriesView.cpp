#include "collection/CategoriesView.h"

#include "shell/Panes.h"
#include "shell/QV2Doc.h"

CCategoriesView::CCategoriesView(CQV2Doc* document, QWidget* parent) : QWidget(parent), CView(document) {}

void CCategoriesView::OnInitialUpdate() {
    // The last pane to rebuild makes the first disc of the tree current.
    if (auto* tree = GetDocument()->DiscTree()) tree->SelectFirstVisible();
}

void CCategoriesView::ShowCurrentDiscCategories() { FillAttachedList(); }
void CCategoriesView::FillAttachedList() {}

void CCategoriesView::OnButtonNewCategory() {}
void CCategoriesView::OnButtonSaveNotes() {}
void CCategoriesView::OnDeleteCategory() {}
void CCategoriesView::OnRemoveFromCD() {}
void CCategoriesView::OnAttachToCD() {}
void CCategoriesView::OnAttachToFile() {}
void CCategoriesView::OnRenameCategory() {}
void CCategoriesView::OnViewCDs() {}
