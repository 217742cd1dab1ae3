// SPDX-FileCopyrightText: 2026 The Tonmira developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "lockbuttonaccessible.h"

#include "dialog.h"

#include <QRadioButton>

LockButtonAccessible::LockButtonAccessible(QAbstractButton *button)
    : QAccessibleWidget(button, QAccessible::RadioButton)
{ }

QAccessibleInterface *LockButtonAccessible::factory(const QString & /*className*/, QObject *object)
{
    auto *const button = qobject_cast<QRadioButton *>(object);
    if (button && qobject_cast<Dialog *>(button->parent()))
        return new LockButtonAccessible(button);
    return nullptr;
}

QAbstractButton *LockButtonAccessible::button() const
{
    return static_cast<QAbstractButton *>(widget());
}

QAccessible::State LockButtonAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = true;
    state.checked = button()->isChecked();
    state.pressed = button()->isDown();
    return state;
}

QStringList LockButtonAccessible::actionNames() const
{
    QStringList names;
    if (widget()->isEnabled())
        names << toggleAction();
    names << QAccessibleWidget::actionNames();
    return names;
}

void LockButtonAccessible::doAction(const QString &actionName)
{
    if (actionName != toggleAction() && actionName != pressAction()) {
        QAccessibleWidget::doAction(actionName);
        return;
    }
    // Down at once (the lock moves now), up and checked a moment later, as a
    // key press on the button would.
    if (widget()->isEnabled())
        button()->animateClick();
}
