// SPDX-FileCopyrightText: 2026 The Tonmira developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAccessibleWidget>

class QAbstractButton;
class QObject;
class QString;

// What a screen reader, switch access or voice control sees of a lock button.
// The toolkit's own interface for an option button offers one action,
// "Toggle", which only flips the check mark: the dialog's locks follow the
// button going down, so a lock "toggled" that way reported itself as held
// while no selector was. Here that action does what the space bar does on a
// focused button, a press and a release, so the lock moves exactly as from the
// keyboard, signals and check mark included.
class LockButtonAccessible : public QAccessibleWidget
{
public:
    explicit LockButtonAccessible(QAbstractButton *button);

    // For QAccessible::installFactory: this interface for the option buttons
    // of a calculator window, nothing for any other object.
    static QAccessibleInterface *factory(const QString &className, QObject *object);

    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

private:
    QAbstractButton *button() const;
};
