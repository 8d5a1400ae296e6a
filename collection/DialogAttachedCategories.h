#pragma once
// The categories attached to one file record (dialog 146), with removal. Changes go
// into the record at once.
#include <QDialog>

#include <string>

class CCategoryList;
class CQV2Doc;
class CQVFileData;
class QLabel;

class CDialogAttachedCategories : public QDialog {
    Q_OBJECT
public:
    CDialogAttachedCategories(CQV2Doc* document, CQVFileData& record, const std::string& fileName,
                              QWidget* parent = nullptr);

    // Menu 149 "Delete": the selected names leave the file.
    void OnFileCategoryDelete();

    CCategoryList* List() const { return m_pList; }
    QLabel* FileNameLabel() const { return m_pFileName; }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void FillList();

    CQV2Doc* m_pDocument;
    CQVFileData& m_record;
    std::string m_fileName;
    CCategoryList* m_pList = nullptr;
    QLabel* m_pFileName = nullptr;
};
