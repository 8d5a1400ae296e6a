/*
 * Runs the panel that creates, renames, deletes and attaches categories and edits the current
 * disc's notes. The controls' signals lead to handlers that change the catalogue's own records
 * through the helpers in qv2::categories and then bring the display up to date. Attachments are
 * changed in the record StoredDisc finds; SetCurrentDisc then takes that record, and
 * FillAttachedList reads the current disc. Text passes through two members, which ReadControls
 * fills from the fields and ShowValues writes back. Clicks and typing also record in the document
 * what the Enter and Delete keys act on.
 */
#include "collection/CategoriesView.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "collection/CategoryIds.h"
#include "collection/CategoryList.h"
#include "collection/CategoryRules.h"
#include "core/Messages.h"
#include "shell/CommandIds.h"
#include "shell/Panes.h"
#include "shell/QV2Doc.h"
#include "widgets/IconButton.h"
#include "widgets/Pictures.h"
#include "widgets/ScreenText.h"

namespace {

namespace enter = qv2::cmd::enter;
namespace del = qv2::cmd::del;

constexpr const char* kAlreadyListed = "Thies Category is already on your list!";
constexpr const char* kReallyDelete = "Do you really want to delete this Categoriy ?";

// BuildControls registers the controls under these numbers for Control(), and each number also
// becomes the object name of its widget.
enum ControlId {
    kEditNewCategory = 1029,
    kButtonNewCategory = 1030,
    kListAll = 1031,
    kEditNotes = 1032,
    kButtonSaveNotes = 1033,
    kListAttached = 1034,
};

// Notes keep the catalogue's line ends (CR LF); the edit shows plain line breaks.
QString NotesOnScreen(const std::string& notes) {
    return qv2::ToScreenText(notes).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Every CR LF is first reduced to LF, so that one already in the text does not become CR CR LF:
// "a\r\nb\nc" turns into "a\nb\nc" and then into "a\r\nb\r\nc".
std::string NotesFromScreen(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return qv2::ToCatalogueBytes(text);
}

}  // namespace

CCategoriesView::CCategoriesView(CQV2Doc* document, QWidget* parent) : QWidget(parent), CView(document) {
    BuildControls();
}

// Creates the controls first and connects their signals last, when every control that a handler
// reads exists.
void CCategoriesView::BuildControls() {
    auto remember = [this](int id, QWidget* w) {
        w->setObjectName(QString::number(id));
        m_controls.emplace_back(id, w);
    };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    // The pane starts 165 pixels wide: long labels wrap.
    auto label = [this](const char* text) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        l->setWordWrap(true);
        return l;
    };

    layout->addWidget(label("Create New Categories"));
    auto* newRow = new QHBoxLayout;
    m_pNewCategory = new QLineEdit(this);
    remember(kEditNewCategory, m_pNewCategory);
    m_pNewButton = new qv2::CIconButton(this);
    remember(kButtonNewCategory, m_pNewButton);
    m_pNewButton->SetBackground(qv2::LightButtonFace());
    m_pNewButton->setAutoDefault(false);
    newRow->addWidget(m_pNewCategory, 1);
    newRow->addWidget(m_pNewButton);
    layout->addLayout(newRow);

    layout->addWidget(label("List of All Categories"));
    m_pAll = new CCategoryList("Category Sort", 100, this);
    remember(kListAll, m_pAll);
    // This must come before names are inserted, because NewItem makes an item editable only if its
    // list has edit triggers at that time. The attached list keeps none, so its names cannot be
    // edited in place.
    m_pAll->setEditTriggers(QAbstractItemView::SelectedClicked);
    layout->addWidget(m_pAll, 3);

    layout->addWidget(label("Categories, Attached to a CD"));
    m_pAttached = new CCategoryList("Category Sort", 100, this);
    remember(kListAttached, m_pAttached);
    layout->addWidget(m_pAttached, 2);

    layout->addWidget(label("Notes"));
    m_pNotes = new QPlainTextEdit(this);
    remember(kEditNotes, m_pNotes);
    // Tab moves on to the next control instead of putting a tab character into the notes.
    m_pNotes->setTabChangesFocus(true);
    layout->addWidget(m_pNotes, 2);
    m_pSaveNotes = new QPushButton("Save Notes", this);
    remember(kButtonSaveNotes, m_pSaveNotes);
    // The button stays hidden; OnChangeNotes already stores the notes at each change.
    m_pSaveNotes->hide();
    layout->addWidget(m_pSaveNotes);

    connect(m_pNewButton, &QPushButton::clicked, this, &CCategoriesView::OnButtonNewCategory);
    connect(m_pSaveNotes, &QPushButton::clicked, this, &CCategoriesView::OnButtonSaveNotes);
    // textEdited reports only the user's typing, so the setText in ShowValues does not come back
    // here. The textChanged of the notes also reports text set by the program, which is why
    // OnChangeNotes tests m_bShowingValues.
    connect(m_pNewCategory, &QLineEdit::textEdited, this, &CCategoriesView::OnChangeNewCategory);
    connect(m_pNotes, &QPlainTextEdit::textChanged, this, &CCategoriesView::OnChangeNotes);
    connect(m_pAll, &CCategoryList::leftClicked, this, &CCategoriesView::OnAllListClicked);
    connect(m_pAll, &CCategoryList::rightClicked, this, [this] { m_lastRightClicked = ClickedList::All; });
    connect(m_pAll, &CCategoryList::doubleClickedAnywhere, this, &CCategoriesView::OnViewCDs);
    connect(m_pAll, &CCategoryList::editStarted, this, &CCategoriesView::OnBeginLabelEdit);
    connect(m_pAll, &CCategoryList::editEnded, this, &CCategoriesView::OnEndLabelEdit);
    connect(m_pAttached, &CCategoryList::leftClicked, this, &CCategoriesView::OnAttachedListClicked);
    connect(m_pAttached, &CCategoryList::rightClicked, this, [this] { m_lastRightClicked = ClickedList::Attached; });
}

QWidget* CCategoriesView::Control(int id) const {
    for (const auto& [controlId, widget] : m_controls)
        if (controlId == id) return widget;
    return nullptr;
}

bool CCategoriesView::CatalogueEmpty() const { return GetDocument()->Discs().empty(); }

// Searches by number at each call, so no pointer into the catalogue is kept between events. The
// result is null when the current disc has no number or is not found, and each caller tests for
// that.
CQVDisc* CCategoriesView::StoredDisc() const {
    CQV2Doc& doc = *GetDocument();
    if (doc.m_pCurrentDisc.m_strNumber.empty()) return nullptr;
    return doc.Discs().FindDisc(doc.m_pCurrentDisc.m_strNumber);
}

// Needed after a change to the stored disc or its files, since the lists and notes are shown from
// the document's current disc. Without a stored disc the current one stays as it is.
void CCategoriesView::RefreshCurrentDisc() {
    if (const CQVDisc* stored = StoredDisc()) GetDocument()->SetCurrentDisc(*stored);
}

// Takes both fields at once, so a handler for one of them also picks up what stands in the other.
void CCategoriesView::ReadControls() {
    m_strNewCategory = qv2::ToCatalogueBytes(m_pNewCategory->text());
    m_strNotes = NotesFromScreen(m_pNotes->toPlainText());
}

// The flag covers the whole method because setPlainText emits textChanged before it returns;
// without it OnChangeNotes would store the displayed text as if the user had typed it.
void CCategoriesView::ShowValues() {
    m_bShowingValues = true;
    const QString newCategory = qv2::ToScreenText(m_strNewCategory);
    // An equal text is left alone, as setText would move the cursor to the end.
    if (m_pNewCategory->text() != newCategory) m_pNewCategory->setText(newCategory);
    // Rewriting the notes with their own text would move the caret while the user types.
    if (NotesFromScreen(m_pNotes->toPlainText()) != m_strNotes) m_pNotes->setPlainText(NotesOnScreen(m_strNotes));
    m_bShowingValues = false;
}

// Can run again for another catalogue: the icons and the tooltip are set only the first time, the
// lists and texts each time.
void CCategoriesView::OnInitialUpdate() {
    if (m_bFirstUpdate) {
        // The icons must be set before FillAllList, because an item takes its list's icon when it
        // is created and SetItemIcon does not touch existing items.
        const QIcon category = qv2::FormIcon(qv2::pictures::kCategoryIcon);
        m_pAll->SetItemIcon(category);
        m_pAttached->SetItemIcon(category);
        m_pNewButton->SetIcon(qv2::FormIcon(qv2::pictures::kNewCategoryIcon), 24);
        m_pNewButton->SetTooltipText("Create New Category     Ctrl + Enter");
        m_pNewButton->setAccessibleName(m_pNewButton->toolTip());
        m_bFirstUpdate = false;
    }
    m_pAttached->clear();
    FillAllList(GetDocument()->Discs().m_pCategories);
    qv2::listui::ResetSortState(m_pAll->m_sortState, 1, false);
    qv2::listui::ResetSortState(m_pAttached->m_sortState, 1, false);
    m_strNewCategory.clear();
    m_strNotes = GetDocument()->m_pCurrentDisc.m_strNotes;
    ShowValues();
    // The last pane to rebuild makes the first disc of the tree current.
    if (auto* tree = GetDocument()->DiscTree()) tree->SelectFirstVisible();
}

// Each name is inserted at its sorted place, so the rows are ascending whatever the order of the
// names passed in.
void CCategoriesView::FillAllList(const std::vector<std::string>& names) {
    m_pAll->clear();
    for (const std::string& name : names) m_pAll->InsertSorted(name);
}

// Called when another disc has become current. The notes member is replaced before ShowValues,
// which would otherwise put the previous disc's notes back on the screen.
void CCategoriesView::ShowCurrentDiscCategories() {
    m_strNotes = GetDocument()->m_pCurrentDisc.m_strNotes;
    FillAttachedList();
    ShowValues();
}

void CCategoriesView::FillAttachedList() {
    m_pAttached->clear();
    for (const std::string& name : GetDocument()->m_pCurrentDisc.m_categories) m_pAttached->InsertSorted(name);
}

// While the user types here, Enter creates the category and Delete must not remove a selected one.
void CCategoriesView::OnChangeNewCategory() {
    GetDocument()->m_nEnterTarget = enter::kNewCategory;
    GetDocument()->m_nDeleteTarget = del::kNone;
    ReadControls();
}

// Does nothing for an empty catalogue or an empty name. The name goes into both the visible list
// and the catalogue's list, which must hold the same names. A refused name stays in the field for
// correction, since the field is cleared only after the insertion.
void CCategoriesView::OnButtonNewCategory() {
    ReadControls();
    if (CatalogueEmpty() || m_strNewCategory.empty()) return;
    if (qv2::categories::IsListed(m_pAll->Names(), m_strNewCategory)) {
        qv2::ShowMessage(kAlreadyListed);
        return;
    }
    m_pAll->InsertSorted(m_strNewCategory);
    GetDocument()->Discs().m_pCategories.push_back(m_strNewCategory);
    m_strNewCategory.clear();
    ShowValues();
    GetDocument()->SetModifiedFlag();
}

void CCategoriesView::SelectedCategoriesFromList() {
    GetDocument()->m_selectedCategories = m_pAll->SelectedNames();
}

void CCategoriesView::OnAllListClicked() {
    GetDocument()->m_nDeleteTarget = del::kCategory;
    SelectedCategoriesFromList();
}

void CCategoriesView::OnAttachedListClicked() { GetDocument()->m_nDeleteTarget = del::kAttachedCategory; }

// The right click has already recorded its list in m_lastRightClicked, which decides the menu. The
// value persists, so a menu opened without a new right click on a list belongs to the one used
// last.
void CCategoriesView::contextMenuEvent(QContextMenuEvent* event) {
    if (CatalogueEmpty()) return;
    QMenu menu(this);
    if (m_lastRightClicked == ClickedList::All) {
        menu.addAction("&Attach to CD", this, &CCategoriesView::OnAttachToCD)->setData(qv2::cmd::kAttachToCd);
        menu.addAction("Attach to a File", this, &CCategoriesView::OnAttachToFile)->setData(qv2::cmd::kAttachToFile);
        menu.addSeparator();
        menu.addAction("&Rename", this, &CCategoriesView::OnRenameCategory)->setData(qv2::cmd::kRenameCategory);
        menu.addAction("Delete", this, &CCategoriesView::OnDeleteCategory)->setData(qv2::cmd::kDeleteCategory);
        menu.addSeparator();
        menu.addAction("View CDs", this, &CCategoriesView::OnViewCDs)->setData(qv2::cmd::kViewCds);
    } else {
        menu.addAction("&Delete", this, &CCategoriesView::OnRemoveFromCD)->setData(qv2::cmd::kRemoveFromCd);
    }
    // exec returns after the chosen action has run, so ShowValues shows its results.
    menu.exec(event->globalPos());
    ShowValues();
}

// AttachOnce returns false for a name the disc already has, so only new names get a row: with Jazz
// attached, selecting Jazz and Rock adds a row for Rock alone.
void CCategoriesView::OnAttachToCD() {
    CQVDisc* stored = StoredDisc();
    if (!stored) return;
    for (const std::string& name : m_pAll->SelectedNames())
        if (qv2::categories::AttachOnce(stored->m_categories, name)) m_pAttached->InsertSorted(name);
    GetDocument()->SetCurrentDisc(*stored);
    GetDocument()->SetModifiedFlag();
}

// Attaches every selected category to every selected file; two categories and three rows give up
// to six attachments. Rows without a file record are skipped, and names a file already holds are
// not added twice.
void CCategoriesView::OnAttachToFile() {
    qv2::IFileList* files = GetDocument()->FileList();
    if (!files) return;
    const std::vector<int> rows = files->SelectedRows();
    for (const std::string& name : m_pAll->SelectedNames()) {
        for (int row : rows) {
            if (CQVFileData* record = files->FileForRow(row)) qv2::categories::AttachOnce(record->m_categories, name);
        }
    }
    RefreshCurrentDisc();
    GetDocument()->SetModifiedFlag();
}

// Only opens the editor. The renaming happens in OnEndLabelEdit, which needs the old name kept
// here.
void CCategoriesView::OnRenameCategory() {
    QTreeWidgetItem* mark = m_pAll->MarkItem();
    if (!mark) return;
    m_strOldName = CCategoryList::NameOf(mark);
    m_pAll->EditName(mark);
}

void CCategoriesView::OnBeginLabelEdit(QTreeWidgetItem* item) {
    // The Delete key now edits the text.
    GetDocument()->m_nDeleteTarget = del::kNone;
    m_strOldName = CCategoryList::NameOf(item);
}

// An empty text, which also stands for a cancelled edit, is refused, and so is any listed name in
// another letter case: Rock cannot become rock. The list has not changed the item by then, so
// returning early leaves the old name standing. Otherwise the current disc must be refreshed
// before FillAttachedList, which reads its categories.
void CCategoriesView::OnEndLabelEdit(QTreeWidgetItem* item, const QString& text) {
    CQV2Doc& doc = *GetDocument();
    const std::string newName = qv2::ToCatalogueBytes(text);
    if (qv2::categories::IsRenameRefused(doc.Discs().m_pCategories, newName)) return;
    CCategoryList::SetName(item, newName);
    qv2::categories::RenameEverywhere(doc.Discs(), m_strOldName, newName);
    RefreshCurrentDisc();
    FillAttachedList();
    doc.SetModifiedFlag();
}

// The selection is read before FillAllList clears the rows, and the names are kept in removed for
// the walk through discs and files. With Blues, Jazz and Rock listed and Jazz selected, Blues and
// Rock are shown again and Jazz is taken from each record that holds it.
void CCategoriesView::OnDeleteCategory() {
    if (qv2::ShowMessage(kReallyDelete, qv2::MsgIcon::Question, qv2::MsgButtons::YesNo) != qv2::MsgAnswer::Yes) return;
    CQV2Doc& doc = *GetDocument();
    std::vector<std::string> remaining = m_pAll->Names();
    std::vector<std::string> removed;
    for (const std::string& name : m_pAll->SelectedNames()) {
        qv2::categories::RemoveFirst(remaining, name);
        qv2::categories::RemoveFirst(doc.Discs().m_pCategories, name);
        removed.push_back(name);
    }
    FillAllList(remaining);
    qv2::categories::RemoveFromDiscsAndFiles(doc.Discs(), removed);
    RefreshCurrentDisc();
    doc.SetModifiedFlag();
    FillAttachedList();
}

// Detaches the names from the disc only; the catalogue's list and the file records keep them.
void CCategoriesView::OnRemoveFromCD() {
    CQVDisc* stored = StoredDisc();
    if (!stored) return;
    for (const std::string& name : m_pAttached->SelectedNames()) qv2::categories::RemoveFirst(stored->m_categories, name);
    m_pAttached->clear();
    GetDocument()->SetCurrentDisc(*stored);
    FillAttachedList();
    GetDocument()->SetModifiedFlag();
}

// The selection must reach the document before the search opens, as the search arguments
// themselves carry no category names.
void CCategoriesView::OnViewCDs() {
    SelectedCategoriesFromList();
    if (CatalogueEmpty()) return;
    if (auto* commands = GetDocument()->CommandsPanel()) commands->OpenSearch({"*", "names", "byCat"});
}

// Expects m_strNotes to be current, so callers run ReadControls first. Without a stored disc
// nothing is written and the modified flag stays untouched.
void CCategoriesView::WriteNotes() {
    CQV2Doc& doc = *GetDocument();
    const CQVDisc* stored = StoredDisc();
    if (!stored) return;
    // Artist and quality as the stored disc has them: the commands panel may have
    // changed them since the current disc was taken.
    const std::string number = stored->m_strNumber;
    doc.Discs().SetDiscDetails(number, stored->m_strArtist, stored->m_strQuality, m_strNotes);
    doc.SetModifiedFlag();
}

// Runs at each change of the text and stores it at once. Text set by ShowValues is ignored, so
// switching discs does not count as an edit.
void CCategoriesView::OnChangeNotes() {
    if (m_bShowingValues || CatalogueEmpty()) return;
    GetDocument()->m_nEnterTarget = enter::kSaveNotes;
    GetDocument()->m_nDeleteTarget = del::kNone;
    ReadControls();
    WriteNotes();
    ShowValues();
}

void CCategoriesView::OnButtonSaveNotes() {
    if (CatalogueEmpty()) return;
    ReadControls();
    WriteNotes();
    RefreshCurrentDisc();
}
