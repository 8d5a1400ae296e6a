/*
 * Lays out one disc's data as label fields, a notes box and a category list. The constructor
 * copies each text into a widget, so the window is a snapshot and does not follow later changes to
 * the disc. AddField names each label after its control number, and FieldText finds it again by
 * that name.
 */
#include "collection/DialogCDInfo.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "collection/CollectionIds.h"
#include "collection/ReportList.h"
#include "core/QVDisc.h"
#include "widgets/ElidedLabel.h"
#include "widgets/Pictures.h"
#include "widgets/ScreenText.h"
#include "widgets/SortableList.h"

namespace ids = qv2::collection::ids;

CDialogCDInfo::CDialogCDInfo(const CQVDisc& disc, QWidget* parent)
    : QDialog(parent),
      m_disc(disc),
      m_pNotes(new QPlainTextEdit(this)),
      m_pCategories(qv2::collection::MakeReportList(this, {{"CD Categories", 150, qv2::listui::kSortText}})) {
    // The number set as object name lets the dialog be found by its id, in the same way as its
    // fields.
    setObjectName(QString::number(ids::kDialogCDInfo));
    setWindowTitle("CD Info");
    using qv2::ToScreenText;

    // Each name goes to the top, so the list shows the last attached first.
    for (const std::string& category : m_disc.m_categories)
        m_pCategories->insertTopLevelItem(0, qv2::collection::MakeRow({ToScreenText(category)}));
    m_pCategories->m_sortState[qv2::listui::SortStateKey(0)] = "true";

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight);
    AddField(form, ids::kInfoName, "CD Name:", ToScreenText(m_disc.m_strName));
    AddField(form, ids::kInfoNumber, "CD Number:", ToScreenText(m_disc.m_strNumber));
    AddField(form, ids::kInfoLocation, "CD Location:", ToScreenText(m_disc.m_strLocation));
    AddField(form, ids::kInfoSavedAt, "Saved At:", ToScreenText(m_disc.m_strSavedAt));
    // Filled for a disc at home too: GetBack writes the day of return into this date, while
    // ReturnFromList leaves the old one.
    AddField(form, ids::kInfoLendDate, "( Lend Date: )", ToScreenText(m_disc.m_strLendDate));
    AddField(form, ids::kInfoQuality, "CD Quality:", ToScreenText(m_disc.m_strQuality));
    AddField(form, ids::kInfoFileCount, "Number of Files:", QString::number(m_disc.FileCount()));
    AddField(form, ids::kInfoFullSize, "Full Disc Size:", QString::fromStdString(m_disc.FullSizeText()));

    m_pNotes->setObjectName(QString::number(ids::kNotes));
    // Read-only still allows selecting and copying the notes, but no edit can be mistaken for a
    // change to the disc.
    m_pNotes->setReadOnly(true);
    // setPlainText shows markup characters in the notes as they are.
    m_pNotes->setPlainText(ToScreenText(m_disc.m_strNotes));
    m_pNotes->setMinimumHeight(80);
    form->addRow("Notes:", m_pNotes);

    m_pCategories->setMinimumWidth(qv2::collection::ReportListWidth(m_pCategories));

    QLabel* icon = qv2::collection::MakeWindowPicture(this, 288);
    QDialogButtonBox* buttons = qv2::collection::MakeDialogButtons(this);

    auto* body = new QHBoxLayout;
    body->addWidget(icon);
    body->addLayout(form, 1);
    body->addWidget(m_pCategories);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addWidget(buttons);
    // The width is fixed and the height comes from the layout, so this follows the last addWidget.
    resize(620, sizeHint().height());
}

// The id must be unique among the labels of the dialog, since FieldText looks a label up by it.
QLabel* CDialogCDInfo::AddField(QFormLayout* form, int id, const char* label, const QString& text) {
    // Catalogue texts of any length: the window stays within the screen.
    auto* field = new qv2::CElidedLabel(this);
    field->setText(text);
    field->setObjectName(QString::number(id));
    // With the default automatic format, a disc name such as "<b>Mix</b>" would be rendered as
    // bold text instead of shown literally.
    field->setTextFormat(Qt::PlainText);
    field->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(QString::fromUtf8(label), field);
    return field;
}

QString CDialogCDInfo::FieldText(int id) const {
    // The search covers labels only: an unknown number, or that of the notes box, finds nothing.
    // The result is then an empty string, the same as for an empty field.
    const auto* field = findChild<QLabel*>(QString::number(id));
    return field ? field->text() : QString();
}
