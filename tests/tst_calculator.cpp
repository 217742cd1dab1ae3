// SPDX-FileCopyrightText: 2026 The Tonmira developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calculator.h"
#include "referencemodel.h"

#include <QTest>

using namespace rules;

namespace {

model::Triple triple(const CalculatorState &state)
{
    return {state.index[0], state.index[1], state.index[2]};
}

QByteArray describe(const CalculatorState &state)
{
    return model::describe(triple(state)) + " lock " + QByteArray::number(state.locked);
}

} // namespace

// The Qt-free calculator the web page runs, against the same independent
// reference the window's tests use: every state that satisfies the relation,
// under every lock, with every choice in every selector.
class TestCalculator : public QObject
{
    Q_OBJECT

private slots:
    void opensOnGFiveG();
    void everyChoice_data();
    void everyChoice();
    void lockPressChangesOnlyTheLock_data();
    void lockPressChangesOnlyTheLock();
    void playerSession();
};

void TestCalculator::opensOnGFiveG()
{
    const CalculatorState opening = openingState();
    QCOMPARE(triple(opening), (model::Triple{7, 0, 7}));
    QCOMPARE(opening.locked, noLock);
}

void TestCalculator::everyChoice_data()
{
    QTest::addColumn<int>("lock");
    QTest::newRow("no lock") << int(model::NoLock);
    for (int lock = 0; lock < selectorCount; ++lock)
        QTest::newRow(model::selectorNames[lock]) << lock;
}

void TestCalculator::everyChoice()
{
    QFETCH(int, lock);
    for (int score = 0; score < stepCount; ++score) {
        for (int degree = 0; degree < stepCount; ++degree) {
            const CalculatorState before{{score, degree, (score + degree) % stepCount}, lock};
            for (int selector = 0; selector < selectorCount; ++selector) {
                for (int newIndex = 0; newIndex < stepCount; ++newIndex) {
                    const CalculatorState after = choose(before, selector, newIndex);
                    // The locked selector refuses every choice.
                    const model::Triple expected = selector == lock
                        ? triple(before)
                        : model::expectedAfter(triple(before), lock, selector, newIndex);
                    const QByteArray context = describe(before) + ": " + model::selectorNames[selector]
                        + " to " + QByteArray::number(newIndex) + " gave " + describe(after);
                    QVERIFY2(triple(after) == expected, context + ", expected " + model::describe(expected));
                    QVERIFY2(after.locked == lock, context);
                }
            }
        }
    }
}

void TestCalculator::lockPressChangesOnlyTheLock_data()
{
    QTest::addColumn<int>("lock");
    QTest::addColumn<int>("pressed");
    for (int lock = int(model::NoLock); lock < selectorCount; ++lock) {
        for (int pressed = 0; pressed < selectorCount; ++pressed) {
            const char *from = lock == model::NoLock ? "none" : model::selectorNames[lock];
            QTest::addRow("%s, press %s", from, model::selectorNames[pressed]) << lock << pressed;
        }
    }
}

void TestCalculator::lockPressChangesOnlyTheLock()
{
    QFETCH(int, lock);
    QFETCH(int, pressed);
    for (int score = 0; score < stepCount; ++score) {
        for (int degree = 0; degree < stepCount; ++degree) {
            const CalculatorState before{{score, degree, (score + degree) % stepCount}, lock};
            const CalculatorState after = pressLock(before, pressed);
            QVERIFY2(triple(after) == triple(before), describe(before) + " gave " + describe(after));
            QCOMPARE(after.locked, pressed);
        }
    }
}

// A player's evening, each step starting where the last one ended: the
// states are read off as a player would name them.
void TestCalculator::playerSession()
{
    enum Action : std::uint8_t { Choose, Lock };
    struct Step
    {
        Action action;
        int selector;
        int newIndex;
        model::Triple after;
    };
    const Step steps[] = {
        {Choose, ScoreKey, 5, {5, 2, 7}},      // F: the degree follows to 6
        {Lock, InstrumentKey, 0, {5, 2, 7}},   // hold the G instrument
        {Choose, Degree, 7, {0, 7, 7}},        // play it as 2: a score in C
        {Choose, InstrumentKey, 2, {0, 7, 7}}, // refused: it is locked
        {Lock, ScoreKey, 0, {0, 7, 7}},        // hold the score in C
        {Choose, InstrumentKey, 5, {0, 5, 5}}, // an F instrument: play as 1
        {Lock, Degree, 0, {0, 5, 5}},          // hold degree 1
        {Choose, ScoreKey, 11, {11, 5, 4}},    // B: 11 + 5 wraps to E
        {Choose, ScoreKey, 11, {11, 5, 4}},    // the same key again: nothing
        {Choose, InstrumentKey, 0, {7, 5, 0}}, // C instrument: 0 - 5 wraps to G
    };
    CalculatorState state = openingState();
    for (const Step &step : steps) {
        state = step.action == Choose ? choose(state, step.selector, step.newIndex)
                                      : pressLock(state, step.selector);
        QCOMPARE(model::describe(triple(state)), model::describe(step.after));
    }
}

QTEST_APPLESS_MAIN(TestCalculator)
#include "tst_calculator.moc"
