// SPDX-FileCopyrightText: 2026 The Tonmira developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "selectoraccessible.h"

#include "dialog.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeySequence>

SelectorAccessible::SelectorAccessible(QComboBox *selector)
    : QAccessibleWidget(selector, QAccessible::ComboBox)
{ }

QAccessibleInterface *SelectorAccessible::factory(const QString & /*className*/, QObject *object)
{
    auto *const selector = qobject_cast<QComboBox *>(object);
    // Only a direct child of a Dialog qualifies; a combo box placed inside some other widget of
    // the dialog keeps the toolkit's own interface.
    if (selector && qobject_cast<Dialog *>(selector->parent()))
        return new SelectorAccessible(selector);
    return nullptr;
}

QComboBox *SelectorAccessible::selector() const
{
    // The constructor only accepts a QComboBox, so widget() is always one and the unchecked cast
    // holds.
    return static_cast<QComboBox *>(widget());
}

void *SelectorAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The text interface is offered alongside the widget interface so that the shown value can be
    // read as text; every other type goes to the base.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

// The drop-down list, with an entry for each name, as a player opens it.
int SelectorAccessible::childCount() const
{
    return 1;
}

QAccessibleInterface *SelectorAccessible::child(int index) const
{
    // Index 0 is the drop-down list's view and any other index gives nullptr, matching the count
    // of one.
    return index == 0 ? QAccessible::queryAccessibleInterface(selector()->view()) : nullptr;
}

int SelectorAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    // This is the inverse of child(): 0 for the list view, and -1 for a null or any other
    // interface.
    return child && child->object() == selector()->view() ? 0 : -1;
}

QString SelectorAccessible::text(QAccessible::Text type) const
{
#ifdef Q_OS_UNIX
    // On AT-SPI the label comes through the "labelled by" relation, and the
    // name is the value, as for the toolkit's own combo boxes. Elsewhere the
    // name is the label, through its buddy.
    const bool shownValue = type == QAccessible::Value || type == QAccessible::Name;
#else
    const bool shownValue = type == QAccessible::Value;
#endif
    if (shownValue)
        return selector()->currentText();
    if (type == QAccessible::Accelerator)
        return QKeySequence(Qt::Key_Down).toString(QKeySequence::NativeText);
    return QAccessibleWidget::text(type);
}

QAccessible::State SelectorAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.expandable = true;
    // Expanded is true only while the list view is on screen.
    state.expanded = selector()->view()->isVisible();
    return state;
}

QStringList SelectorAccessible::actionNames() const
{
    return {showMenuAction(), pressAction()};
}

void SelectorAccessible::doAction(const QString &actionName)
{
    if (actionName != showMenuAction() && actionName != pressAction()) {
        QAccessibleWidget::doAction(actionName);
        return;
    }
    // Both actions toggle the list, so asking again while the list is open closes it.
    if (selector()->view()->isVisible())
        selector()->hidePopup();
    else
        selector()->showPopup();
}

QStringList SelectorAccessible::keyBindingsForAction(const QString & /*actionName*/) const
{
    return {};
}

void SelectorAccessible::selection(int /*selectionIndex*/, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
}

int SelectorAccessible::selectionCount() const
{
    return 0;
}

void SelectorAccessible::addSelection(int /*startOffset*/, int /*endOffset*/) { }

void SelectorAccessible::removeSelection(int /*selectionIndex*/) { }

void SelectorAccessible::setSelection(int /*selectionIndex*/, int /*startOffset*/, int /*endOffset*/) { }

int SelectorAccessible::cursorPosition() const
{
    return 0;
}

void SelectorAccessible::setCursorPosition(int /*position*/) { }

QString SelectorAccessible::text(int startOffset, int endOffset) const
{
    // The second argument is an end offset, so the length is their difference: for a
    // three-character value, text(1, 3) gives its last two characters.
    return selector()->currentText().mid(startOffset, endOffset - startOffset);
}

int SelectorAccessible::characterCount() const
{
    // This counts the UTF-16 code units of the value, the same units the offsets above use.
    return int(selector()->currentText().size());
}

QRect SelectorAccessible::characterRect(int /*offset*/) const
{
    return {};
}

int SelectorAccessible::offsetAtPoint(const QPoint & /*point*/) const
{
    return -1;
}

void SelectorAccessible::scrollToSubstring(int /*startIndex*/, int /*endIndex*/) { }

// A single empty attribute run covers the whole value, from 0 to its character count.
QString SelectorAccessible::attributes(int /*offset*/, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}
