// SPDX-FileCopyrightText: 2026 The Tonmira developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The toolkit finds every function that Windows 8 and 10 added through this
// one function, when it first needs one, and takes Windows 7's way where it
// finds nothing. Wine has all of them, so on Wine those older ways would
// never run. Linked into a test build, this definition takes the place of
// the toolkit's (an object given to the linker is used before a library's
// member is looked for), and finds nothing: the program then runs as on
// Windows 7. The shipped program never links it.

#include <QtGlobal>

extern "C" QFunctionPointer qt_windows_lookup(const char *library, const char *function)
{
    Q_UNUSED(library)
    Q_UNUSED(function)
    return nullptr;
}
