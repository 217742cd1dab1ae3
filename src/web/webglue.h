// SPDX-FileCopyrightText: 2026 The Tonmira developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the program needs in a browser that the desktop gives it.
//
// Fonts: the toolkit knows only Bitstream Vera and DejaVu there, which have
// no Chinese, so every label would be a row of empty boxes. The web build
// carries WenQuanYi Micro Hei, cut down to the characters the window shows;
// this registers it, stands it in for the family the form asks for, and
// makes it the default font at the desktop's size, so that the footer,
// whose font the form leaves to the platform, fits its label as on the
// desktop.
//
// Ending: in a page there is no process to end and no exit status; closing
// the window would leave an empty canvas. When the last window closes, the
// toolkit stops its loop as on the desktop, and this tells the page
// ("tonmira-closed" on the document), which says that the program ended.
//
// Call it after the application object exists, before any widget.
void installWebGlue();
