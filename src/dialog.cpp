// SPDX-FileCopyrightText: 2026 The Tonmira developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "dialog.h"

#include "calculator.h"
#include "form/dialogform.h"
#include "lockbuttonaccessible.h"
#include "selectoraccessible.h"
#include "texts.h"

#include <QAccessible>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPalette>
#include <QRadioButton>

#include <array>

namespace {

// How far a held selector's text goes from the theme's text colour towards
// its background: far enough to look held, near enough to read (about 5:1
// and more in Fusion, Adwaita and Adwaita-dark).
constexpr float heldTextFade = 0.3F;

QString tr(const char *sourceText)
{
    return QCoreApplication::translate("Dialog", sourceText);
}

void nameLock(QRadioButton *button, const rules::LockText &text)
{
    button->setAccessibleName(tr(text.name));
    button->setAccessibleDescription(tr(text.description));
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
    nameLock(ui.radioButton, rules::lockTexts[rules::ScoreKey]);
    nameLock(ui.radioButton_2, rules::lockTexts[rules::Degree]);
    nameLock(ui.radioButton_3, rules::lockTexts[rules::InstrumentKey]);
}

// The selectors in the rules' order: score key, degree, instrument key.
std::array<QComboBox *, rules::selectorCount> selectors(const Ui_Dialog &ui)
{
    return {ui.comboBox, ui.comboBox_2, ui.comboBox_3};
}

// What the window shows, as the rules take it: each selector's index, and
// the one disabled selector as the lock.
rules::CalculatorState shownState(const Ui_Dialog &ui)
{
    rules::CalculatorState state{{}, rules::noLock};
    const auto all = selectors(ui);
    for (int which = 0; which < rules::selectorCount; ++which) {
        state.index[which] = all[which]->currentIndex();
        if (!all[which]->isEnabled())
            state.locked = which;
    }
    return state;
}

// Sets the follower of `sender` as the rules say. The set re-enters the
// follower's own slot, whose follower already shows its index, and since an
// unchanged index emits nothing the chain stops after two slots.
void follow(const Ui_Dialog &ui, int sender)
{
    const rules::Follow follower = rules::followerOf(shownState(ui), sender);
    selectors(ui)[follower.selector]->setCurrentIndex(follower.index);
}

// Holds the selector the rules lock after a press on `pressed`'s button by
// disabling it, and frees the others. Only selectors that are disabled are
// enabled, so a repeated press changes nothing.
void hold(const Ui_Dialog &ui, int pressed)
{
    const int locked = rules::pressLock(shownState(ui), pressed).locked;
    const auto all = selectors(ui);
    for (int which = 0; which < rules::selectorCount; ++which) {
        if (which == locked)
            all[which]->setEnabled(false);
        else if (!all[which]->isEnabled())
            all[which]->setEnabled(true);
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
    const auto fade = [](float from, float to) { return from + ((to - from) * heldTextFade); };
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
    for (QComboBox *selector : selectors(*ui))
        keepHeldValueReadable(selector);
    // The window opens on the rules' opening instrument key; the score key
    // follows it from there, as it would after a player's choice.
    ui->comboBox_3->setCurrentIndex(rules::openingState().index[rules::InstrumentKey]);
}

Dialog::~Dialog() = default;

// Each recalculation slot lets the rules name the follower of its sender
// (rules::followerOf) and sets it.

void Dialog::on_comboBox_currentIndexChanged(int /*index*/)
{
    follow(*ui, rules::ScoreKey);
}

void Dialog::on_comboBox_2_currentIndexChanged(int /*index*/)
{
    follow(*ui, rules::Degree);
}

void Dialog::on_comboBox_3_currentIndexChanged(int /*index*/)
{
    follow(*ui, rules::InstrumentKey);
}

// The locks follow the press, not the click: the lock moves as soon as the
// button goes down, even if the press is then released outside the button.

void Dialog::on_radioButton_pressed()
{
    hold(*ui, rules::ScoreKey);
}

void Dialog::on_radioButton_2_pressed()
{
    hold(*ui, rules::Degree);
}

void Dialog::on_radioButton_3_pressed()
{
    hold(*ui, rules::InstrumentKey);
}
