// SPDX-FileCopyrightText: 2026 The Tonmira developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "dialog.h"
#include "dialogprobe.h"
#include "recordingtranslator.h"
#include "referencemodel.h"

#include <QComboBox>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <array>

namespace {

using namespace model;

void click(QRadioButton *button)
{
    // Pressing and releasing at the button's centre makes a full click, so the check mark follows
    // the lock. The lock tests use this to set a lock whose check mark agrees with it.
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

} // namespace

// The dialog as a user works it: the opening state, the recalculation under
// every lock, and how the lock buttons move the lock.
class TestDialog : public QObject
{
    Q_OBJECT

private slots:
    void slotsConnectWithoutWarnings();
    void openingState();
    // QTest runs each test once for every row its _data function adds, and QFETCH reads that row's
    // columns by name.
    void workedExamples_data();
    void workedExamples();
    void everyChangeUnderEveryLock_data();
    void everyChangeUnderEveryLock();
    void keyboardStepsASelector_data();
    void keyboardStepsASelector();
    void lockButtons_data();
    void lockButtons();
    void languageChangeKeepsState();
};

void TestDialog::slotsConnectWithoutWarnings()
{
    // A slot whose name matches no child's signal is reported here.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("connectSlotsByName")));
    Dialog dialog;
    DialogProbe w(dialog);
    // findChild returns null for an object name the form no longer has, so a renamed widget fails
    // here rather than crashing a later test.
    for (QComboBox *selector : w.selectors)
        QVERIFY(selector);
    for (QRadioButton *button : w.buttons)
        QVERIFY(button);
}

void TestDialog::openingState()
{
    Dialog dialog;
    DialogProbe w(dialog);

    // Already set before the window is first shown.
    QVERIFY(!dialog.isVisible());
    // Checked while the dialog is still hidden, so the constructor itself must set the opening
    // values and not a show event.
    QCOMPARE(w.texts(), (QStringList{"G", "5", "G"}));
    QCOMPARE(w.lock(), int(NoLock));
    QCOMPARE(w.checkedButton(), int(NoLock));
    QVERIFY(!dialog.parent());
    QCOMPARE(dialog.metaObject()->className(), "Dialog");
    QCOMPARE(dialog.metaObject()->superClass(), &QDialog::staticMetaObject);
    // qt_metacast matches whole class names only: a prefix such as "Dialo" and a null name both
    // give null.
    QCOMPARE(dialog.qt_metacast("Dialog"), &dialog);
    QCOMPARE(dialog.qt_metacast("QDialog"), &dialog);
    QCOMPARE(dialog.qt_metacast(nullptr), nullptr);
    QCOMPARE(dialog.qt_metacast("Dialo"), nullptr);
}

void TestDialog::workedExamples_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<int>("lockBefore");
    // The selector and press columns exclude each other: a row either picks a name (press is -1)
    // or presses a lock button (selector is -1).
    QTest::addColumn<int>("selector"); // -1: the action is a lock press
    QTest::addColumn<QString>("pick");
    QTest::addColumn<int>("press");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("lockAfter");

    const QStringList g5g{"G", "5", "G"};
    const QStringList f6g{"F", "6", "G"};
    const QStringList c2g{"C", "2", "G"};
    const QStringList c1f{"C", "1", "F"};
    // The rows form a chain: each row's after is the next row's before, until the last row starts
    // again from G 5 G.
    QTest::newRow("G 5 G, no lock: pick F as score key")
        << g5g << int(NoLock) << 0 << "F" << -1 << f6g << int(NoLock);
    QTest::newRow("F 6 G: press instrument key lock")
        << f6g << int(NoLock) << -1 << "" << 2 << f6g << int(InstrumentKey);
    // With the instrument key held, a change of degree moves the score key. G minus the degree "2"
    // gives C.
    QTest::newRow("F 6 G, instrument key locked: pick 2 as degree")
        << f6g << int(InstrumentKey) << 1 << "2" << -1 << c2g << int(InstrumentKey);
    QTest::newRow("C 2 G: press score key lock")
        << c2g << int(InstrumentKey) << -1 << "" << 0 << c2g << int(ScoreKey);
    QTest::newRow("C 2 G, score key locked: pick F as instrument key")
        << c2g << int(ScoreKey) << 2 << "F" << -1 << c1f << int(ScoreKey);
    QTest::newRow("C 1 F: press degree lock") << c1f << int(ScoreKey) << -1 << "" << 1 << c1f << int(Degree);
    QTest::newRow("C 1 F, degree locked: pick B as score key")
        << c1f << int(Degree) << 0 << "B" << -1 << QStringList{"B", "1", "E"} << int(Degree);
    // Here the degree follows and wraps below zero: A is two steps above G, so the degree falls
    // two steps under 5 and shows 4.
    QTest::newRow("G 5 G, instrument key locked: pick A as score key")
        << g5g << int(InstrumentKey) << 0 << "A" << -1 << QStringList{"A", "4", "G"} << int(InstrumentKey);
}

void TestDialog::workedExamples()
{
    QFETCH(QStringList, before);
    QFETCH(int, lockBefore);
    QFETCH(int, selector);
    QFETCH(QString, pick);
    QFETCH(int, press);
    QFETCH(QStringList, after);
    QFETCH(int, lockAfter);

    Dialog dialog;
    DialogProbe w(dialog);
    Triple start{};
    for (int i = 0; i < 3; ++i)
        start[i] = w.selectors[i]->findText(before[i]);
    // Forcing blocks signals, so only the single pick or press below runs the dialog's slots.
    w.force(start, lockBefore);
    QCOMPARE(w.texts(), before);

    if (selector >= 0)
        w.pick(selector, pick);
    else
        click(w.buttons[press]);

    QCOMPARE(w.texts(), after);
    QCOMPARE(w.lock(), lockAfter);
}

void TestDialog::everyChangeUnderEveryLock_data()
{
    QTest::addColumn<int>("lock");
    QTest::newRow("no lock") << int(NoLock);
    for (int lock = ScoreKey; lock <= InstrumentKey; ++lock)
        QTest::newRow(selectorNames[lock]) << lock;
}

// Every starting triple that satisfies the relation, every selector the user
// can change and every index it can be set to, including the one it shows.
void TestDialog::everyChangeUnderEveryLock()
{
    QFETCH(int, lock);

    Dialog dialog;
    DialogProbe w(dialog);
    // The spies live across every case; the signals blocked inside force never reach them, and the
    // clear removes the previous case's emissions.
    std::array<std::unique_ptr<QSignalSpy>, 3> spies;
    for (int i = 0; i < 3; ++i)
        spies[i] = std::make_unique<QSignalSpy>(w.selectors[i], &QComboBox::currentIndexChanged);

    int cases = 0;
    for (int s = 0; s < 12; ++s) {
        for (int d = 0; d < 12; ++d) {
            const Triple start{s, d, (s + d) % 12};
            for (int changed = 0; changed < 3; ++changed) {
                // The held selector is disabled and cannot be picked, so it is skipped here. That
                // is why the follower is never -1 below.
                if (changed == lock)
                    continue;
                for (int newIndex = 0; newIndex < 12; ++newIndex) {
                    // Every case starts from a forced state, so an error in one case does not
                    // spread to the next.
                    w.force(start, lock);
                    for (auto &spy : spies)
                        spy->clear();

                    w.selectors[changed]->setCurrentIndex(newIndex);

                    const Triple expected = expectedAfter(start, lock, changed, newIndex);
                    const QByteArray where = "from " + describe(start) + ", selector "
                        + QByteArray::number(changed) + " to " + QByteArray::number(newIndex);
                    QVERIFY2(w.indices() == expected,
                             where + ": got " + describe(w.indices()) + ", expected " + describe(expected));
                    QVERIFY2(w.lock() == lock, where);

                    // The user's selector and the follower each signal once;
                    // the held one not at all. An unchanged pick signals nothing.
                    const bool moved = newIndex != start[changed];
                    for (int i = 0; i < 3; ++i) {
                        // With the third selector kept, a moved selector always moves its follower
                        // by the same modular step, so both signal exactly once. A pick of the
                        // index already shown signals nothing.
                        const int emissions = moved && (i == changed || i == follower(lock, changed)) ? 1 : 0;
                        QVERIFY2(spies[i]->count() == emissions,
                                 where + ": selector " + QByteArray::number(i) + " signalled "
                                     + QByteArray::number(spies[i]->count()) + " times");
                        if (emissions)
                            QVERIFY2(spies[i]->first().first().toInt() == expected[i], where);
                    }
                    ++cases;
                }
            }
        }
    }
    // 144 starting triples, times the selectors that can change (3 with no lock, 2 with one),
    // times 12 indices. That is 5184 cases with no lock and 3456 with a lock.
    QCOMPARE(cases, 144 * (lock == NoLock ? 3 : 2) * 12);
}

void TestDialog::keyboardStepsASelector_data()
{
    QTest::addColumn<int>("selector");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("after");

    // Down moves the score key from G to bA, and with the instrument kept, the degree (instrument
    // minus score) drops one step and wraps to b5.
    QTest::newRow("score key, Down") << 0 << int(Qt::Key_Down) << QStringList{"bA", "b5", "G"};
    QTest::newRow("score key, Up") << 0 << int(Qt::Key_Up) << QStringList{"bG", "b6", "G"};
    QTest::newRow("degree, Down") << 1 << int(Qt::Key_Down) << QStringList{"G", "b6", "bA"};
    QTest::newRow("instrument key, Up") << 2 << int(Qt::Key_Up) << QStringList{"bG", "5", "bG"};
    // End jumps to the last entry, B, and with no lock the score key follows the instrument to B
    // while the degree stays 5.
    QTest::newRow("instrument key, End") << 2 << int(Qt::Key_End) << QStringList{"B", "5", "B"};
}

// From the opening state, before any lock: the score key keeps the
// instrument, the degree keeps the score key, the instrument keeps the degree.
void TestDialog::keyboardStepsASelector()
{
    QFETCH(int, selector);
    QFETCH(int, key);
    QFETCH(QStringList, after);

    Dialog dialog;
    DialogProbe w(dialog);
    dialog.show();
    // Key events go only to a shown window, so the test waits until the dialog is exposed before
    // typing.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClick(w.selectors[selector], Qt::Key(key));
    QCOMPARE(w.texts(), after);
}

void TestDialog::lockButtons_data()
{
    QTest::addColumn<int>("lockBefore");
    QTest::addColumn<int>("press");
    QTest::addColumn<QString>("how");

    // There are 4 ways, 4 lock states and 3 buttons, which makes 48 rows. This includes pressing
    // the button that already locks.
    for (const char *how : {"click", "press held", "released outside", "space bar"}) {
        for (int before = NoLock; before <= InstrumentKey; ++before) {
            for (int press = ScoreKey; press <= InstrumentKey; ++press) {
                QTest::addRow("%s locked, %s on %s lock",
                              before == NoLock ? "nothing" : selectorNames[before], how, selectorNames[press])
                    << before << press << QString::fromLatin1(how);
            }
        }
    }
}

// The lock moves the moment the button goes down, from the mouse or the
// space bar; only the check mark waits for the release.
void TestDialog::lockButtons()
{
    QFETCH(int, lockBefore);
    QFETCH(int, press);
    QFETCH(QString, how);

    Dialog dialog;
    DialogProbe w(dialog);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Moving away from the opening values first means that a wrong recalculation on the press
    // would show up as a changed index.
    w.pick(0, "F"); // F, 6, G: away from the opening values
    if (lockBefore != NoLock)
        click(w.buttons[lockBefore]);
    QCOMPARE(w.lock(), lockBefore);
    QCOMPARE(w.checkedButton(), lockBefore);
    const Triple indices = w.indices();

    QRadioButton *button = w.buttons[press];
    // The spies start after the setup, so they count only what the lock press itself causes.
    QSignalSpy changes0(w.selectors[0], &QComboBox::currentIndexChanged);
    QSignalSpy changes1(w.selectors[1], &QComboBox::currentIndexChanged);
    QSignalSpy changes2(w.selectors[2], &QComboBox::currentIndexChanged);

    const bool keyboard = how == QLatin1String("space bar");
    if (keyboard) {
        // Space reaches the button only in the active window and with the button focused, so both
        // are checked before the key goes down.
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        button->setFocus(Qt::TabFocusReason);
        QVERIFY(button->hasFocus());
        QTest::keyPress(button, Qt::Key_Space);
    } else {
        QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
    }

    // Down, not yet released.
    QVERIFY(button->isDown());
    QCOMPARE(w.lock(), press);
    QCOMPARE(w.checkedButton(), lockBefore);

    bool checksButton = true;
    if (keyboard)
        QTest::keyRelease(button, Qt::Key_Space);
    else if (how == QLatin1String("click"))
        QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().center());
    else if (how == QLatin1String("released outside"))
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(-20, -20));
    else
        checksButton = false; // press held: never released

    // The release outside is sent in the chain above, but it leaves the check mark unmoved, just
    // as a press that is held never released does.
    if (how == QLatin1String("released outside"))
        checksButton = false;

    QCOMPARE(w.lock(), press);
    // When the pressed button already held the lock, lockBefore equals press, so both branches
    // expect the same button.
    QCOMPARE(w.checkedButton(), checksButton ? press : lockBefore);
    QCOMPARE(w.indices(), indices);
    QCOMPARE(changes0.count() + changes1.count() + changes2.count(), 0);
}

// Re-applying the texts would refill the selectors and so lose the user's
// values; a language change at run time leaves everything as it is.
void TestDialog::languageChangeKeepsState()
{
    Dialog dialog;
    DialogProbe w(dialog);
    w.pick(0, "F");
    // Emitting pressed moves the lock without any check mark, as the lock tests show that a press
    // alone does.
    emit w.buttons[2]->pressed();
    QSignalSpy changes0(w.selectors[0], &QComboBox::currentIndexChanged);
    QSignalSpy changes1(w.selectors[1], &QComboBox::currentIndexChanged);
    QSignalSpy changes2(w.selectors[2], &QComboBox::currentIndexChanged);

    RecordingTranslator translator;
    // The installation only posts LanguageChange. sendPostedEvents delivers it, and the explicit
    // event makes sure the dialog gets one directly as well.
    QCoreApplication::installTranslator(&translator); // sends LanguageChange to every widget
    QCoreApplication::sendPostedEvents();
    QEvent languageChange(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&dialog, &languageChange);
    QCoreApplication::removeTranslator(&translator);

    QCOMPARE(w.texts(), (QStringList{"F", "6", "G"}));
    QCOMPARE(w.lock(), int(InstrumentKey));
    // The recording translator wraps every text it returns in angle brackets, so a title that had
    // been translated again would not read plain Tonmira.
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Tonmira"));
    QCOMPARE(changes0.count() + changes1.count() + changes2.count(), 0);
}

// QTEST_MAIN builds the widget application that these tests need before running the slots in their
// order of declaration.
QTEST_MAIN(TestDialog)
#include "tst_dialog.moc"
