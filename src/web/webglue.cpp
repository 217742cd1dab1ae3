// SPDX-FileCopyrightText: 2026 The Tonmira developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "webglue.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QString>
#include <QStringList>

#include <emscripten.h>

namespace {

// Made at build time from the form's texts (subset_font.py).
const char *const fontResource = ":/fonts/tonmira-cjk.ttf";
// "Microsoft YaHei", the family the form asks for.
const char *const formFamily = "微软雅黑";
// The desktop's default size; the web's own default is 12 pt.
constexpr int defaultPointSize = 9;

void installFont()
{
    const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(fontResource));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        qWarning("The Chinese font could not be loaded; the labels will show as boxes.");
        return;
    }
    QFont::insertSubstitution(QString::fromUtf8(formFamily), families.first());
    QApplication::setFont(QFont(families.first(), defaultPointSize));
}

} // namespace

void installWebGlue()
{
    installFont();
    // The toolkit stops its loop; the page hears of it and says so.
    QObject::connect(qApp, &QGuiApplication::lastWindowClosed, qApp,
                     [] { EM_ASM(document.dispatchEvent(new CustomEvent("tonmira-closed"))); });
}
