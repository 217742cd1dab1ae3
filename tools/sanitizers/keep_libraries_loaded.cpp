// SPDX-FileCopyrightText: 2026 The Tonmira developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// LeakSanitizer reports at exit, after the toolkit has closed the libraries
// it opened (Mesa's GL driver among them, closed by eglTerminate). A leak
// made inside a library that is no longer loaded has a stack of bare
// addresses, "<unknown module>", which no suppression can name, so it would
// count as ours. Every program of the sanitizer build links this definition
// and exports it: being the program's own, it comes before libc's, and a
// library the toolkit closes stays mapped until the process ends, where the
// report can name it.
extern "C" int dlclose(void * /*handle*/)
{
    return 0;
}
