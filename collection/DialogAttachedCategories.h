#pragma once
// The categories attached to one file record, with removal.
#include <QDialog>

#include <string>

class CQV2Doc;
class CQVFileData;

class CDialogAttachedCategories : public QDialog {
    Q_OBJECT
public:
    CDialogAttachedCategories(CQV2Doc* document, CQVFileData& record, const std::string& fileName,
                              QWidget* parent = nullptr);

private:
    CQV2Doc* m_pDocument;
    CQVFileData& m_record;
    std::string m_fileName;
};
