#include "collection/DialogAttachedCategories.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

CDialogAttachedCategories::CDialogAttachedCategories(CQV2Doc* document, CQVFileData& record,
                                                     const std::string& fileName, QWidget* parent)
    : QDialog(parent), m_pDocument(document), m_record(record), m_fileName(fileName) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buttons);
}
