// SPDX-FileCopyrightText: 2026 The Tonmira developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAccessibleWidget>

class QComboBox;
class QObject;
class QString;

// What a screen reader sees of a selector: a combo box whose list is its one
// child, as the toolkit's own interface gives it, and besides that the shown
// value as read-only text. Orca takes a combo box's value from its selected
// list entry or, failing that, from its text, and the toolkit's AT-SPI bridge
// offers neither for a combo box, so without the text Orca named a selector by
// its label and never said its value, not even on focus.
class SelectorAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit SelectorAccessible(QComboBox *selector);

    // For QAccessible::installFactory: this interface for the selectors of a
    // calculator window, nothing for any other object.
    static QAccessibleInterface *factory(const QString &className, QObject *object);

    void *interface_cast(QAccessible::InterfaceType type) override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QString text(QAccessible::Text type) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

    // The shown value, read-only: no caret, no selection.
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

private:
    QComboBox *selector() const;
};
