#include "collection/CommandsView.h"

#include "core/QV2Doc.h"
#include "views/LeftView.h"

CCommandsView::CCommandsView(CQV2Doc* document, QWidget* parent) : QWidget(parent), CView(document) {}

void CCommandsView::OnInitialUpdate() {
    if (!GetDocument()->Discs().empty()) ShowCurrentDisc();
}

void CCommandsView::ShowCurrentDisc() {}

void CCommandsView::OnButtonScan() {}
void CCommandsView::OnButtonGaps() {}

void CCommandsView::OnButtonDelete() {
    if (GetDocument()->Discs().empty()) return;
    if (auto* tree = GetDocument()->FindView<CLeftView>()) tree->DeleteSelectedDisc();
}

void CCommandsView::StartCddbLookup() {}
void CCommandsView::OnButtonChangeNumber() {}
void CCommandsView::OnButtonShowCD() {}
void CCommandsView::OnButtonNameSearch() {}
void CCommandsView::OnButtonFileSearch() {}
void CCommandsView::OnButtonLend() {}
void CCommandsView::OnButtonGetBack() {}
void CCommandsView::OnButtonAvailable() {}
void CCommandsView::OnButtonNotAvailable() {}
void CCommandsView::OnButtonSaveArtist() {}
