// SPDX-FileCopyrightText: 2026 The Tonmira developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "dialog.h"
#include "dialogprobe.h"
#include "recordingtranslator.h"
#include "referencemodel.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <vector>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

using namespace model;

constexpr const char *labelTexts[] = {"曲谱1=", "筒音(全按)作", "调箫"};
constexpr const char *lockNames[] = {"锁定曲谱调", "锁定筒音唱名", "锁定箫的调"};
constexpr const char *lockDescriptions[] = {
    "按下后曲谱调保持不变，另两项互相跟随",
    "按下后筒音唱名保持不变，另两项互相跟随",
    "按下后箫的调保持不变，另两项互相跟随",
};

QAccessibleInterface *accessible(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

QLabel *labelOf(Dialog &dialog, int selector)
{
    const char *const names[] = {"label", "label_2", "label_3"};
    return dialog.findChild<QLabel *>(names[selector]);
}

// The value changes the toolkit announces, in order, while installed. With
// a handler installed the toolkit hands every event to it instead of to the
// platform's bridge, so nothing here depends on a screen reader running.
struct ValueChange
{
    QObject *object;
    QString value;
};
std::vector<ValueChange> &valueChanges()
{
    static std::vector<ValueChange> changes;
    return changes;
}

void recordValueChange(QAccessibleEvent *event)
{
    if (event->type() == QAccessible::ValueChanged)
        valueChanges().push_back(
            {event->object(), static_cast<QAccessibleValueChangeEvent *>(event)->value().toString()});
}

// Switches the toolkit's bridge on as an assistive tool would: on Windows by
// asking the window for its UI Automation provider; on Linux the real-window
// run starts the session's accessibility bus first, as a screen reader does.
bool accessibilityActivated(QWidget &window)
{
#ifdef Q_OS_WIN
    const LPARAM uiaRootObjectId = -25;
    SendMessageW(reinterpret_cast<HWND>(window.winId()), WM_GETOBJECT, 0, uiaRootObjectId);
#else
    Q_UNUSED(window)
#endif
    return QTest::qWaitFor([] { return QAccessible::isActive(); });
}

} // namespace

// What a screen reader is told of the window, through the toolkit's
// accessibility interfaces: on Windows these become UI Automation, on Linux
// AT-SPI. Names and relations, the lock buttons' own action, the states of a
// lock, and the value change of a selector that follows.
class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void selectorsNamedByTheirLabels_data();
    void selectorsNamedByTheirLabels();
    void lockButtonsNamed_data();
    void lockButtonsNamed();
    void namesGoThroughTranslation();
    void footerIsPlainText();
    void lockAction_data();
    void lockAction();
    void lockActionMovesAMisplacedCheck();
    void followerAnnouncesItsValue_data();
    void followerAnnouncesItsValue();
};

void TestAccessibility::cleanup()
{
    QAccessible::installUpdateHandler(nullptr);
    valueChanges().clear();
}

void TestAccessibility::selectorsNamedByTheirLabels_data()
{
    QTest::addColumn<int>("selector");
    QTest::newRow("score key") << int(ScoreKey);
    QTest::newRow("degree") << int(Degree);
    QTest::newRow("instrument key") << int(InstrumentKey);
}

void TestAccessibility::selectorsNamedByTheirLabels()
{
    QFETCH(int, selector);
    Dialog dialog;
    DialogProbe w(dialog);
    QAccessibleInterface *combo = accessible(w.selectors[selector]);
    QVERIFY(combo);
    QCOMPARE(combo->role(), QAccessible::ComboBox);

    // The relation a screen reader on Linux follows, and that Windows' name
    // for the selector comes from: its label, and only its own.
    const auto labels = combo->relations(QAccessible::Label);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.first().first->object(), labelOf(dialog, selector));
    QCOMPARE(labels.first().first->text(QAccessible::Name), QString::fromUtf8(labelTexts[selector]));

#ifdef Q_OS_WIN
    QCOMPARE(combo->text(QAccessible::Name), QString::fromUtf8(labelTexts[selector]));
#else
    // Here the name is the shown value, and what the value is of comes
    // from the relation.
    QCOMPARE(combo->text(QAccessible::Name), w.selectors[selector]->currentText());
#endif
    QCOMPARE(combo->text(QAccessible::Value), w.selectors[selector]->currentText());

    // The value as text too, where Orca looks for a combo box's value.
    QAccessibleTextInterface *text = combo->textInterface();
    QVERIFY(text);
    QCOMPARE(text->text(0, text->characterCount()), w.selectors[selector]->currentText());
    w.selectors[selector]->setCurrentIndex(w.selectors[selector]->count() - 1);
    QCOMPARE(text->text(0, text->characterCount()), w.selectors[selector]->currentText());

    // Its list of entries is its one child, for opening it and choosing.
    QCOMPARE(combo->childCount(), 1);
    QCOMPARE(combo->child(0)->object(), w.selectors[selector]->view());
    QCOMPARE(combo->indexOfChild(combo->child(0)), 0);
    QVERIFY(combo->actionInterface()->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
}

void TestAccessibility::lockButtonsNamed_data()
{
    QTest::addColumn<int>("button");
    QTest::newRow("score key lock") << int(ScoreKey);
    QTest::newRow("degree lock") << int(Degree);
    QTest::newRow("instrument key lock") << int(InstrumentKey);
}

// The buttons have no caption; the name is all a player hears of them, on
// every platform. The window itself shows nothing new.
void TestAccessibility::lockButtonsNamed()
{
    QFETCH(int, button);
    Dialog dialog;
    DialogProbe w(dialog);
    QAccessibleInterface *lock = accessible(w.buttons[button]);
    QVERIFY(lock);
    QCOMPARE(lock->role(), QAccessible::RadioButton);
    QCOMPARE(lock->text(QAccessible::Name), QString::fromUtf8(lockNames[button]));
    QCOMPARE(lock->text(QAccessible::Description), QString::fromUtf8(lockDescriptions[button]));
    QVERIFY(lock->state().checkable);
    QVERIFY(!lock->state().checked);
    QCOMPARE(w.buttons[button]->text(), QString());
    QVERIFY(w.buttons[button]->shortcut().isEmpty());
}

void TestAccessibility::namesGoThroughTranslation()
{
    RecordingTranslator translator;
    QCoreApplication::installTranslator(&translator);
    translator.lookups.clear(); // the toolkit's own lookup on installation
    Dialog dialog;
    DialogProbe w(dialog);
    QCoreApplication::removeTranslator(&translator);

    for (int i = 0; i < 3; ++i) {
        const QString name = QString::fromUtf8(lockNames[i]);
        const QString description = QString::fromUtf8(lockDescriptions[i]);
        QVERIFY2(translator.lookups.contains("Dialog/" + name), lockNames[i]);
        QVERIFY2(translator.lookups.contains("Dialog/" + description), lockDescriptions[i]);
        QCOMPARE(w.buttons[i]->accessibleName(), "<" + name + ">");
        QCOMPARE(w.buttons[i]->accessibleDescription(), "<" + description + ">");
    }
}

void TestAccessibility::footerIsPlainText()
{
    Dialog dialog;
    auto *const footer = dialog.findChild<QLabel *>("label_4");
    QVERIFY(footer);
    QCOMPARE(footer->buddy(), nullptr);
    QAccessibleInterface *text = accessible(footer);
    QCOMPARE(text->role(), QAccessible::StaticText);
    QVERIFY(text->relations(QAccessible::Labelled).isEmpty());
}

void TestAccessibility::lockAction_data()
{
    QTest::addColumn<int>("lockBefore");
    QTest::addColumn<int>("press");
    for (int before = NoLock; before <= InstrumentKey; ++before) {
        for (int press = ScoreKey; press <= InstrumentKey; ++press) {
            QTest::addRow("%s locked, action on %s lock",
                          before == NoLock ? "nothing" : selectorNames[before], selectorNames[press])
                << before << press;
        }
    }
}

// The action a screen reader's "activate", switch access and voice control
// use moves the lock at once, as a press does; the check mark follows with
// the release a moment later. No index changes, and the held selector then
// stays put while the others change.
void TestAccessibility::lockAction()
{
    QFETCH(int, lockBefore);
    QFETCH(int, press);

    Dialog dialog;
    DialogProbe w(dialog);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    w.pick(0, "F"); // F, 6, G
    if (lockBefore != NoLock)
        QTest::mouseClick(w.buttons[lockBefore], Qt::LeftButton, {}, w.buttons[lockBefore]->rect().center());
    const Triple indices = w.indices();

    QAccessibleActionInterface *action = accessible(w.buttons[press])->actionInterface();
    QVERIFY(action);
    QVERIFY(action->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    QSignalSpy pressed(w.buttons[press], &QRadioButton::pressed);
    QSignalSpy changes0(w.selectors[0], &QComboBox::currentIndexChanged);
    QSignalSpy changes1(w.selectors[1], &QComboBox::currentIndexChanged);
    QSignalSpy changes2(w.selectors[2], &QComboBox::currentIndexChanged);

    action->doAction(QAccessibleActionInterface::toggleAction());

    QCOMPARE(pressed.count(), 1);
    QCOMPARE(w.lock(), press);
    QVERIFY(accessible(w.selectors[press])->state().disabled);
    for (int other = ScoreKey; other <= InstrumentKey; ++other) {
        if (other != press)
            QVERIFY(!accessible(w.selectors[other])->state().disabled);
    }
    QTRY_COMPARE(w.checkedButton(), press);
    QVERIFY(accessible(w.buttons[press])->state().checked);
    QCOMPARE(w.indices(), indices);
    QCOMPARE(changes0.count() + changes1.count() + changes2.count(), 0);
    QCOMPARE(pressed.count(), 1);

    // Held: a change of either free selector leaves it as it was.
    const int free = press == ScoreKey ? Degree : ScoreKey;
    w.selectors[free]->setCurrentIndex((indices[free] + 1) % 12);
    QCOMPARE(w.indices()[press], indices[press]);
    QVERIFY(holdsRelation(w.indices()));
}

// A press released outside a button moves the lock but leaves the check
// mark where it was. The action on the button that is still checked, but
// not locking, must move the lock back to it rather than do nothing.
void TestAccessibility::lockActionMovesAMisplacedCheck()
{
    Dialog dialog;
    DialogProbe w(dialog);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(w.buttons[InstrumentKey], Qt::LeftButton, {},
                      w.buttons[InstrumentKey]->rect().center());
    QTest::mousePress(w.buttons[ScoreKey], Qt::LeftButton, {}, w.buttons[ScoreKey]->rect().center());
    QTest::mouseRelease(w.buttons[ScoreKey], Qt::LeftButton, {}, QPoint(-20, -20));
    QCOMPARE(w.lock(), int(ScoreKey));
    QCOMPARE(w.checkedButton(), int(InstrumentKey));

    accessible(w.buttons[InstrumentKey])
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::toggleAction());
    QCOMPARE(w.lock(), int(InstrumentKey));
    QTRY_VERIFY(!w.buttons[InstrumentKey]->isDown());
    QCOMPARE(w.checkedButton(), int(InstrumentKey));
}

void TestAccessibility::followerAnnouncesItsValue_data()
{
    QTest::addColumn<int>("lock");
    QTest::addColumn<int>("changed");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("follower");
    QTest::addColumn<QString>("followerValue");

    // From G, 5, G.
    QTest::newRow("no lock, score key F") << int(NoLock) << int(ScoreKey) << "F" << int(Degree) << "6";
    QTest::newRow("no lock, degree 1") << int(NoLock) << int(Degree) << "1" << int(InstrumentKey) << "C";
    QTest::newRow("no lock, instrument key A")
        << int(NoLock) << int(InstrumentKey) << "A" << int(ScoreKey) << "A";
    QTest::newRow("instrument locked, score key A")
        << int(InstrumentKey) << int(ScoreKey) << "A" << int(Degree) << "4";
    QTest::newRow("degree locked, score key B")
        << int(Degree) << int(ScoreKey) << "B" << int(InstrumentKey) << "B";
    QTest::newRow("score key locked, instrument key C")
        << int(ScoreKey) << int(InstrumentKey) << "C" << int(Degree) << "1";
}

// A screen reader speaks what changes in the focused control; the one that
// followed is told of too, with its new value, so that a reader can say it.
// The held selector is told of nothing.
void TestAccessibility::followerAnnouncesItsValue()
{
    QFETCH(int, lock);
    QFETCH(int, changed);
    QFETCH(QString, name);
    QFETCH(int, follower);
    QFETCH(QString, followerValue);

    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QSKIP("the offscreen platform has no accessibility bridge; the runs in real windows check this");
    Dialog dialog;
    DialogProbe w(dialog);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY2(accessibilityActivated(dialog), "no assistive technology could switch accessibility on");
    if (lock != NoLock)
        emit w.buttons[lock]->pressed();
    QAccessible::installUpdateHandler(recordValueChange);

    w.pick(changed, name);

    QCOMPARE(w.texts().at(follower), followerValue);
    QStringList announced;
    for (const ValueChange &change : valueChanges()) {
        for (int i = 0; i < 3; ++i) {
            if (change.object == w.selectors[i])
                announced.append(QString::fromLatin1(selectorNames[i]) + '=' + change.value);
        }
    }
    // The follower's own change ends inside the user's, so it is told first.
    const QStringList expected = {QString::fromLatin1(selectorNames[follower]) + '=' + followerValue,
                                  QString::fromLatin1(selectorNames[changed]) + '=' + name};
    QCOMPARE(announced, expected);
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
