// SPDX-FileCopyrightText: 2026 The Tonmira developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Windows 10's DPI awareness declarations; the program is built for
// Windows 7's headers, and the test looks up the functions as the toolkit
// does.
#ifdef _WIN32
#undef WINVER
#define WINVER 0x0A00
#undef _WIN32_WINNT
#define _WIN32_WINNT 0x0A00
#endif

#include "dialogprobe.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QLoggingCategory>
#include <QProcess>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>

#ifdef Q_OS_WIN
#include <windows.h>
// The toolkit's lookup of a newer Windows' functions, which a test build
// can make fail (windows/no_lookups.cpp).
extern "C" QFunctionPointer qt_windows_lookup(const char *library, const char *function);
#endif

// The window on a high-density screen: an X11 one as QT_SCALE_FACTOR gives
// it, or Windows at the scaling a player sets (125, 150, 200 %: the display's
// LogPixels, which tests/harness/wine sets from TONMIRA_WINE_DPI). The toolkit scales
// the whole window, so its size in device pixels grows by the factor while
// the widgets keep their places in logical pixels (tst_form checks those at
// each scale); each selector must still have room for every entry it can
// show and each label for its text, in the fonts the player gets; and a
// selector must still answer the pointer where the screen shows it.
class TestHiDpi : public QObject
{
    Q_OBJECT

public:
    static void initMain();

private slots:
    void initTestCase();
    void windowSizeInDevicePixels();
    void everyEntryFitsItsSelector_data();
    void everyEntryFitsItsSelector();
    void everyLabelShowsAllItsText();
    void dpiAwareOnWindows();
    void selectorAnswersTheScreensPointer();

private:
    qreal factor = 1;
};

namespace {

#ifdef Q_OS_WIN
// The client area Windows gives the window, in its own (device) pixels.
QSize nativeClientSize(WId window)
{
    RECT rect{};
    if (!GetClientRect(reinterpret_cast<HWND>(window), &rect))
        return {};
    return {int(rect.right - rect.left), int(rect.bottom - rect.top)};
}

// A click of the left button, as the mouse gives it, at a point of the
// screen in device pixels: through Windows' input queue and the toolkit's
// conversion back to logical pixels, as a player's click goes.
void clickScreen(QPoint devicePoint)
{
    SetCursorPos(devicePoint.x(), devicePoint.y());
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_MOUSE;
    input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, input, sizeof(INPUT));
}
#else
// The size the X server gives the window, read from outside the toolkit.
QSize nativeClientSize(WId window)
{
    QProcess xwininfo;
    xwininfo.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)});
    if (!xwininfo.waitForFinished() || xwininfo.exitCode() != 0)
        return {};
    const QString info = QString::fromUtf8(xwininfo.readAllStandardOutput());
    static const QRegularExpression width(QStringLiteral("Width: (\\d+)"));
    static const QRegularExpression height(QStringLiteral("Height: (\\d+)"));
    return {width.match(info).captured(1).toInt(), height.match(info).captured(1).toInt()};
}
#endif

// The point in device pixels of the screen where a point of a widget is shown.
QPoint devicePoint(const QWidget *widget, QPoint logical, qreal factor)
{
    const QPoint global = widget->mapToGlobal(logical);
    return {qRound(global.x() * factor), qRound(global.y() * factor)};
}

#ifdef Q_OS_WIN
// What the toolkit declared the process to be as it started, from its own
// log. Wine reports every process per-monitor aware whatever it declares,
// and keeps only the first declaration, so there only the declaration
// itself tells what Windows would make of the process.
QStringList declarations;
QtMessageHandler previousHandler = nullptr;

void keepDeclarations(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (qstrcmp(context.category, "qt.qpa.windows") != 0)
        previousHandler(type, context, message);
    else if (message.startsWith(QLatin1String("DpiAwareness")))
        declarations << message;
}
#endif

} // namespace

// Before the application and its platform plugin start.
void TestHiDpi::initMain()
{
#ifdef Q_OS_WIN
    QLoggingCategory::setFilterRules(QStringLiteral("qt.qpa.windows.debug=true"));
    previousHandler = qInstallMessageHandler(keepDeclarations);
#endif
}

void TestHiDpi::initTestCase()
{
    bool ok = false;
#ifdef Q_OS_WIN
    qInstallMessageHandler(previousHandler);
    QLoggingCategory::setFilterRules(QString());
    if (QGuiApplication::platformName() != QLatin1String("windows"))
        QSKIP("needs the windows platform");
    factor = qEnvironmentVariable("TONMIRA_WINE_DPI").toInt(&ok) / 96.0;
    QVERIFY2(ok && factor > 1, "run under tests/harness/wine with TONMIRA_WINE_DPI above 96");
#else
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs a real X11 display");
    factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    QVERIFY2(ok && factor > 1, "run with QT_SCALE_FACTOR above 1");
#endif
}

void TestHiDpi::windowSizeInDevicePixels()
{
    Dialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    QCOMPARE(dialog.size(), QSize(437, 341));
    QCOMPARE(dialog.devicePixelRatio(), factor);
    QCOMPARE(nativeClientSize(dialog.winId()), QSize(qRound(437 * factor), qRound(341 * factor)));
}

void TestHiDpi::everyEntryFitsItsSelector_data()
{
    QTest::addColumn<int>("selector");
    QTest::newRow("score key") << 0;
    QTest::newRow("degree") << 1;
    QTest::newRow("instrument key") << 2;
}

// The room is the edit field that the widget's own style leaves beside the
// arrow, measured with the selector's own font, in logical pixels.
void TestHiDpi::everyEntryFitsItsSelector()
{
    QFETCH(int, selector);
    Dialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QComboBox *const combo = DialogProbe(dialog).selectors[selector];

    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = false;
    option.frame = true;
    const QRect room = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                      QStyle::SC_ComboBoxEditField, combo);
    const QFontMetrics metrics = combo->fontMetrics();
    qInfo("%s at %.2gx: room %dx%d, font %s %dpt, height %d", QTest::currentDataTag(), factor, room.width(),
          room.height(), qPrintable(QFontInfo(combo->font()).family()), combo->font().pointSize(),
          metrics.height());
    for (int i = 0; i < combo->count(); ++i) {
        const QString text = combo->itemText(i);
        const int width = metrics.horizontalAdvance(text);
        qInfo("  %-3s %d", qPrintable(text), width);
        QVERIFY2(
            width <= room.width(),
            qPrintable(QStringLiteral("\"%1\" needs %2 px, has %3").arg(text).arg(width).arg(room.width())));
    }
}

// No text of the form is cut: each label's text, in the label's own font at
// the scale's own font rendering, has its full advance inside the label, and
// its ink (not the font's line box, whose leading some CJK fonts make taller
// than a small label) inside the label's height where the label puts it.
void TestHiDpi::everyLabelShowsAllItsText()
{
    Dialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QList<QLabel *> labels = dialog.findChildren<QLabel *>();
    QCOMPARE(labels.size(), 4);
    for (const QLabel *label : labels) {
        const QRect room = label->contentsRect();
        const QFontMetrics metrics = label->fontMetrics();
        const QRect line = metrics.boundingRect(room, int(label->alignment()), label->text());
        const QRect ink =
            metrics.tightBoundingRect(label->text()).translated(line.left(), line.top() + metrics.ascent());
        qInfo("%-40s needs %d px wide, ink rows %d to %d; has %dx%d", qUtf8Printable(label->text()),
              line.width(), ink.top(), ink.bottom(), room.width(), room.height());
        QVERIFY2(line.width() <= room.width() && ink.top() >= room.top() && ink.bottom() <= room.bottom(),
                 qPrintable(QStringLiteral("\"%1\" is cut").arg(label->text())));
    }
}

// Windows draws a window that is not aware of each monitor's scaling
// blurred, stretched from 96 DPI, when it moves to a second monitor with
// other scaling. The toolkit declares the process per-monitor aware itself
// at start-up, before any window exists. Where Windows has no per-monitor
// awareness to declare (before 10, or here a build in which every lookup
// of a newer function fails), the process is aware of the system's DPI, as
// Windows 7's programs are, and drawn sharp at it.
void TestHiDpi::dpiAwareOnWindows()
{
#ifdef Q_OS_WIN
    const bool perMonitor = qt_windows_lookup("user32", "SetProcessDpiAwarenessContext") != nullptr;
    // Per-monitor: version 2 where Windows has it (10, version 1703 on), or
    // else the first version (8.1, and Wine, which refuses version 2). The
    // system's where Windows has neither: asked for per-monitor, the
    // process is then aware of the system DPI (1).
    QCOMPARE(declarations.size(), qsizetype(1));
    const QString declared = declarations.first();
    if (perMonitor) {
        QVERIFY2(declared == QLatin1String("DpiAwareness: DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2")
                     || declared == QLatin1String("DpiAwareness= 2 effective process DPI awareness= 2"),
                 qPrintable(declared));
    } else {
        QCOMPARE(declared, QStringLiteral("DpiAwareness= 2 effective process DPI awareness= 1"));
        QVERIFY(IsProcessDPIAware());
        return;
    }
    const auto context = reinterpret_cast<decltype(&GetThreadDpiAwarenessContext)>(
        qt_windows_lookup("user32", "GetThreadDpiAwarenessContext"));
    const auto awareness = reinterpret_cast<decltype(&GetAwarenessFromDpiAwarenessContext)>(
        qt_windows_lookup("user32", "GetAwarenessFromDpiAwarenessContext"));
    QVERIFY(context && awareness);
    QCOMPARE(int(awareness(context())), int(DPI_AWARENESS_PER_MONITOR_AWARE));
#else
    QSKIP("Windows only");
#endif
}

// A click where the screen shows the score-key selector opens its list, and
// a click where the list shows A chooses it: the degree follows, to 4, with
// G held. The points are the screen's own, in device pixels.
void TestHiDpi::selectorAnswersTheScreensPointer()
{
#ifdef Q_OS_WIN
    Dialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    DialogProbe probe(dialog);
    QComboBox *const scoreKey = probe.selectors[0];
    QCOMPARE(probe.texts(), QStringList({"G", "5", "G"}));

    clickScreen(devicePoint(scoreKey, scoreKey->rect().center(), factor));
    QTRY_VERIFY(scoreKey->view()->isVisible());
    QAbstractItemView *const list = scoreKey->view();
    const QModelIndex a = list->model()->index(scoreKey->findText(QStringLiteral("A")), 0);
    QVERIFY(a.isValid());
    list->scrollTo(a);
    QTRY_VERIFY(list->visualRect(a).isValid() && list->viewport()->rect().contains(list->visualRect(a)));
    clickScreen(devicePoint(list->viewport(), list->visualRect(a).center(), factor));
    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(probe.texts(), QStringList({"A", "4", "G"}));
#else
    QSKIP("Windows only: a click through Windows' own input queue");
#endif
}

QTEST_MAIN(TestHiDpi)
#include "tst_hidpi.moc"
