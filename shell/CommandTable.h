#pragma once
// Every command of the main window is one row of one table: its number, its place and
// text in the menu, its keys, its picture, what it does and when it is enabled. The
// frame builds the menu bar and the accelerators from the rows; the application runs a
// command number through its row. A new command is a row in CommandTable.cpp plus the
// function its handler calls.
#include <QList>
#include <QKeySequence>

#include <vector>

class CQV2App;
class CQV2Doc;

namespace qv2::cmd {

struct CCommand {
    int id = 0;
    // The menu of the menu bar that shows the item ("&File"); none for a command that
    // is only a key or only sent by code. Menus appear in the order of their first row,
    // items in the order of the rows.
    const char* menu = nullptr;
    // The item text; after "\t" the shortcut text that the menu shows. The keys that
    // work are in `keys`, so a shortcut text may name a key that does something else.
    const char* text = nullptr;
    // A separator line above the item.
    bool separatorBefore = false;
    // The accelerators (table 128) that send this command.
    QList<QKeySequence> keys = {};
    // The picture beside the item (a resource number of widgets/Pictures.h); 0 for none.
    int picture = 0;
    // What the command does.
    void (*handler)(CQV2App& app) = nullptr;
    // Whether the command is enabled now; none means always. A disabled command's item
    // is greyed and the command does not run.
    bool (*enabled)(const CQV2Doc& doc) = nullptr;
};

// All commands, in menu order.
const std::vector<CCommand>& CommandTable();
// The row of a command number, or none.
const CCommand* FindCommand(int id);
// Whether the command is enabled for the document (true without a rule).
bool IsEnabled(const CCommand& command, const CQV2Doc& doc);
// Runs the command when it has a row and is enabled; false otherwise.
bool RunCommand(int id, CQV2App& app);

}  // namespace qv2::cmd
