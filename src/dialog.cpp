// SPDX-FileCopyrightText: 2026 The Tonmira developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "dialog.h"

#include "circle.h"
#include "form/dialogform.h"
#include "lockbuttonaccessible.h"
#include "selectoraccessible.h"

#include <QAccessible>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPalette>
#include <QRadioButton>

#include <initializer_list>

using rules::wrappedDifference;
using rules::wrappedSum;

namespace {

// The window opens on a G instrument; with the degree at "5" the score key
// follows to G as well.
constexpr int openingInstrumentKey = 7;

// How far a held selector's text goes from the theme's text colour towards
// its background: far enough to look held, near enough to read (about 5:1
// and more in Fusion, Adwaita and Adwaita-dark).
constexpr float heldTextFade = 0.3F;

// What a screen reader says for each lock button: which quantity it holds.
// The window shows the buttons without a caption, so these are their only
// words.
const char *const scoreKeyLockName = "锁定曲谱调";
const char *const scoreKeyLockDescription = "按下后曲谱调保持不变，另两项互相跟随";
const char *const degreeLockName = "锁定筒音唱名";
const char *const degreeLockDescription = "按下后筒音唱名保持不变，另两项互相跟随";
const char *const instrumentKeyLockName = "锁定箫的调";
const char *const instrumentKeyLockDescription = "按下后箫的调保持不变，另两项互相跟随";

QString tr(const char *sourceText)
{
    return QCoreApplication::translate("Dialog", sourceText);
}

void nameLock(QRadioButton *button, const char *name, const char *description)
{
    button->setAccessibleName(tr(name));
    button->setAccessibleDescription(tr(description));
}

// Gives every control words for a screen reader without changing what the
// window shows: each selector is tied to the label that names it (a buddy
// without a mnemonic adds no shortcut and draws nothing), and each lock
// button is named after the quantity it holds.
void describeForScreenReaders(Ui_Dialog &ui)
{
    ui.label->setBuddy(ui.comboBox);
    ui.label_2->setBuddy(ui.comboBox_2);
    ui.label_3->setBuddy(ui.comboBox_3);
    nameLock(ui.radioButton, scoreKeyLockName, scoreKeyLockDescription);
    nameLock(ui.radioButton_2, degreeLockName, degreeLockDescription);
    nameLock(ui.radioButton_3, instrumentKeyLockName, instrumentKeyLockDescription);
}

// Holds `locked` by disabling it and frees the other selectors. Only
// selectors that are disabled are touched, so a repeated press changes nothing.
void lockSelector(QComboBox *locked, std::initializer_list<QComboBox *> others)
{
    locked->setEnabled(false);
    for (QComboBox *other : others) {
        if (!other->isEnabled())
            other->setEnabled(true);
    }
}

// A held selector still shows a value the player reads off, but the themes'
// disabled text is too faint for that: 1.6:1 against the selector in Fusion
// and Adwaita, 2.5:1 in Adwaita-dark. Its text takes the normal text colour
// faded a little instead; the frame and arrow still show it is held.
void keepHeldValueReadable(QComboBox *selector)
{
    QPalette palette = selector->palette();
    const QColor text = palette.color(QPalette::Active, QPalette::ButtonText);
    const QColor background = palette.color(QPalette::Active, QPalette::Button);
    const auto fade = [](float from, float to) { return from + (to - from) * heldTextFade; };
    const QColor held = QColor::fromRgbF(fade(text.redF(), background.redF()),
                                         fade(text.greenF(), background.greenF()),
                                         fade(text.blueF(), background.blueF()));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, held);
    palette.setColor(QPalette::Disabled, QPalette::Text, held);
    selector->setPalette(palette);
}

} // namespace

Dialog::Dialog(QWidget *parent)
    : QDialog(parent, Qt::WindowFlags())
    , ui(std::make_unique<Ui_Dialog>())
{
    // The toolkit keeps each widget's accessibility interface once made, and
    // makes one as soon as anything about the widget is announced, so the
    // lock buttons' and selectors' own must be known before they exist.
    static const bool accessibleControls = [] {
        QAccessible::installFactory(LockButtonAccessible::factory);
        QAccessible::installFactory(SelectorAccessible::factory);
        return true;
    }();
    Q_UNUSED(accessibleControls)

    ui->setupUi(this);
    describeForScreenReaders(*ui);
    for (QComboBox *selector : {ui->comboBox, ui->comboBox_2, ui->comboBox_3})
        keepHeldValueReadable(selector);
    ui->comboBox_3->setCurrentIndex(openingInstrumentKey);
}

Dialog::~Dialog() = default;

// Each recalculation slot looks at the selector after its sender in the cycle
// score key -> degree -> instrument key -> score key. If that one is held, the
// selector before the sender follows; otherwise that next one follows. Setting
// the follower re-enters the follower's slot, which sets a selector to the
// index it already has, and since an unchanged index emits nothing the chain
// stops after two slots.

void Dialog::on_comboBox_currentIndexChanged(int index)
{
    if (ui->comboBox_2->isEnabled())
        ui->comboBox_2->setCurrentIndex(wrappedDifference(ui->comboBox_3->currentIndex(), index));
    else
        ui->comboBox_3->setCurrentIndex(
            wrappedSum(ui->comboBox->currentIndex(), ui->comboBox_2->currentIndex()));
}

void Dialog::on_comboBox_2_currentIndexChanged(int index)
{
    if (ui->comboBox_3->isEnabled())
        ui->comboBox_3->setCurrentIndex(
            wrappedSum(ui->comboBox->currentIndex(), ui->comboBox_2->currentIndex()));
    else
        ui->comboBox->setCurrentIndex(wrappedDifference(ui->comboBox_3->currentIndex(), index));
}

void Dialog::on_comboBox_3_currentIndexChanged(int /*index*/)
{
    if (ui->comboBox->isEnabled())
        ui->comboBox->setCurrentIndex(
            wrappedDifference(ui->comboBox_3->currentIndex(), ui->comboBox_2->currentIndex()));
    else
        ui->comboBox_2->setCurrentIndex(
            wrappedDifference(ui->comboBox_3->currentIndex(), ui->comboBox->currentIndex()));
}

// The locks follow the press, not the click: the lock moves as soon as the
// button goes down, even if the press is then released outside the button.

void Dialog::on_radioButton_pressed()
{
    lockSelector(ui->comboBox, {ui->comboBox_2, ui->comboBox_3});
}

void Dialog::on_radioButton_2_pressed()
{
    lockSelector(ui->comboBox_2, {ui->comboBox, ui->comboBox_3});
}

void Dialog::on_radioButton_3_pressed()
{
    lockSelector(ui->comboBox_3, {ui->comboBox, ui->comboBox_2});
}
