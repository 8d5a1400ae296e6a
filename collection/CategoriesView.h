#pragma once
// The categories panel: all categories of the catalogue, those attached to the current
// disc, and the current disc's notes.
#include <QWidget>

#include "shell/View.h"

class CCategoriesView : public QWidget, public CView {
    Q_OBJECT
public:
    explicit CCategoriesView(CQV2Doc* document, QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    QWidget* Widget() override { return this; }

    void ShowCurrentDiscCategories();
    void FillAttachedList();

    void OnButtonNewCategory();
    void OnButtonSaveNotes();
    void OnDeleteCategory();
    void OnRemoveFromCD();
    void OnAttachToCD();
    void OnAttachToFile();
    void OnRenameCategory();
    void OnViewCDs();
};
