#include "collection/DialogCDInfo.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

#include "core/QVDisc.h"

CDialogCDInfo::CDialogCDInfo(const CQVDisc& disc, QWidget* parent) : QDialog(parent), m_disc(disc) {
    setWindowTitle("CD Info");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buttons);
}
