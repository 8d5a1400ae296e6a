#pragma once
// Where the user guide is: beside the program (build tree), in the install's data
// folder (<prefix>/share/qv2), or in the desktop's data folders.
#include <QString>

namespace qv2 {

// The guide's path, or an empty text when it is nowhere.
QString FindHelpDocument();

}  // namespace qv2
