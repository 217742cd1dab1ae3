// SPDX-FileCopyrightText: 2026 The Tonmira developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "dialog.h"

#include <QApplication>

#ifdef Q_OS_WASM
#include "web/webglue.h"
#endif

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
#ifdef Q_OS_WASM
    installWebGlue();
#endif
    Dialog dialog;
    dialog.show();
    return QApplication::exec();
}
