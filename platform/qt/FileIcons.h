#pragma once
// File-type icons from the desktop's icon theme, chosen by the file name alone (the
// file need not exist): the MIME type of the name gives the theme icon, then its
// generic icon, then a generic file icon. Cached by extension, so a folder of
// 100,000 files costs one lookup per type.
#include <QIcon>

#include <string_view>

namespace qv2::platform {

class CSystemImageLists {
public:
    CSystemImageLists();
    ~CSystemImageLists();
    CSystemImageLists(const CSystemImageLists&) = delete;
    CSystemImageLists& operator=(const CSystemImageLists&) = delete;

    // Icon sizes of the small and the large list.
    static QSize IconSize(bool small);
    // How many holders are alive (the lists are shared by all of them).
    static int Holders();
};

// Makes sure theme icons can be found: the desktop's theme first, then Adwaita.
void EnsureIconTheme();

// The icon of the file's type (name in catalogue bytes). The open-state flag is kept for
// callers; the desktop themes have no open state for file types.
QIcon FileIcon(std::string_view fileName, bool open = false);

}  // namespace qv2::platform
