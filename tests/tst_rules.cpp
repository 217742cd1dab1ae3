// SPDX-FileCopyrightText: 2026 The Tonmira developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "circle.h"
#include "scales.h"

#include <QTest>

#include <algorithm>
#include <cstring>

using namespace rules;

namespace {

// A linear search by string contents rather than by pointer. It returns the zero-based position,
// or -1 when the name is absent; relation() rejects -1 before doing any arithmetic. For example,
// indexIn(keyScale, "bE") is 3.
int indexIn(const Scale &scale, const char *name)
{
    const auto *const it = std::find_if(scale.begin(), scale.end(),
                                        [name](const char *entry) { return std::strcmp(entry, name) == 0; });
    return it == scale.end() ? -1 : int(it - scale.begin());
}

} // namespace

// The scales and the circle arithmetic, checked against plain modular
// arithmetic and against triples a xiao player would recognise.
class TestRules : public QObject
{
    Q_OBJECT

private slots:
    void scales_data();
    void scales();
    void wrappedArithmeticMatchesModulo();
    void relation_data();
    void relation();
};

void TestRules::scales_data()
{
    QTest::addColumn<const Scale *>("scale");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("key scale") << &keyScale << QStringList{"C",  "bD", "D",  "bE", "E",  "F",
                                                           "bG", "G",  "bA", "A",  "bB", "B"};
    QTest::newRow("degree scale") << &degreeScale << QStringList{"5",  "b6", "6",  "b7", "7", "1",
                                                                 "b2", "2",  "b3", "3",  "4", "b5"};
}

void TestRules::scales()
{
    QFETCH(const Scale *, scale);
    QFETCH(QStringList, expected);

    QStringList actual;
    for (const char *name : *scale)
        actual.append(QString::fromUtf8(name));
    QCOMPARE(actual, expected);
}

void TestRules::wrappedArithmeticMatchesModulo()
{
    // Every pair is compared with plain modulo 12, and adding 12 keeps the reference non-negative.
    // For example, x 2 and y 5 give (2 - 5 + 12) % 12 = 7.
    for (int x = 0; x < stepCount; ++x) {
        for (int y = 0; y < stepCount; ++y) {
            const QByteArray where = QByteArray::number(x) + ", " + QByteArray::number(y);
            QVERIFY2(wrappedSum(x, y) == (x + y) % 12, where);
            QVERIFY2(wrappedDifference(x, y) == (x - y + 12) % 12, where);
        }
    }
}

void TestRules::relation_data()
{
    QTest::addColumn<QByteArray>("scoreKey");
    QTest::addColumn<QByteArray>("degree");
    QTest::addColumn<QByteArray>("instrumentKey");

    // Take 1=C, degree 2, G xiao. C is key index 0 and 2 is degree index 7, so wrappedSum(0, 7) is
    // 7, which is the index of G.
    const char *const rows[][3] = {
        {"G", "5", "G"},  {"C", "2", "G"},   {"F", "6", "G"}, {"D", "1", "G"},
        {"bB", "3", "G"}, {"A", "4", "G"},   {"C", "1", "F"}, {"bE", "1", "bA"},
        {"E", "2", "B"},  {"B", "b5", "bB"}, {"F", "2", "C"},
    };
    for (const auto &row : rows)
        QTest::addRow("1=%s, tube tone %s, %s xiao", row[0], row[1], row[2])
            << QByteArray(row[0]) << QByteArray(row[1]) << QByteArray(row[2]);
    // Degree "5" means the instrument is in the score's own key.
    for (const char *key : keyScale)
        QTest::addRow("1=%s, tube tone 5", key) << QByteArray(key) << QByteArray("5") << QByteArray(key);
}

// Each quantity is recovered from the other two, whichever way round.
void TestRules::relation()
{
    QFETCH(QByteArray, scoreKey);
    QFETCH(QByteArray, degree);
    QFETCH(QByteArray, instrumentKey);

    const int s = indexIn(keyScale, scoreKey);
    const int d = indexIn(degreeScale, degree);
    const int i = indexIn(keyScale, instrumentKey);
    QVERIFY(s >= 0 && d >= 0 && i >= 0);

    // One sum and two differences cover all three directions. For 1=A, degree 4, G: s is 9 and d
    // is 10, so i = 19 % 12 = 7. Then 7 - 9 wraps to 10 and 7 - 10 wraps to 9.
    QCOMPARE(wrappedSum(s, d), i);
    QCOMPARE(wrappedDifference(i, s), d);
    QCOMPARE(wrappedDifference(i, d), s);
}

// No QApplication is created, because these tests build no widgets.
QTEST_APPLESS_MAIN(TestRules)
#include "tst_rules.moc"
