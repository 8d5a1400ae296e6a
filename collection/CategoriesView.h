#pragma once
// The categories panel: all categories of the catalogue, those attached to the current
// disc, and the current disc's notes.
#include <QWidget>

#include "shell/Panes.h"
#include "shell/View.h"

class CCategoriesView : public QWidget, public CView, public qv2::ICategoriesPanel {
    Q_OBJECT
public:
    explicit CCategoriesView(CQV2Doc* document, QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    QWidget* Widget() override { return this; }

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
};
