/*
 * Gives a list a right-click menu through an event filter on its viewport, where the list's mouse
 * events arrive. The filter is parented to the list and lives as long as the list.
 */
#include "app/LineMenu.h"

#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>

LineMenu::LineMenu(QListWidget &list, QMenu &menu)
    : QObject(&list)
    , m_menu(menu)
{
    list.viewport()->installEventFilter(this);
    list.verticalScrollBar()->setContextMenuPolicy(Qt::PreventContextMenu);
    list.horizontalScrollBar()->setContextMenuPolicy(Qt::PreventContextMenu);
}

bool LineMenu::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // Consuming the right press and double-click keeps the list from moving its selection.
        return static_cast<QMouseEvent *>(event)->button() == Qt::RightButton;
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::RightButton)
            return false;
        m_menu.popup(mouse->globalPosition().toPoint());
        return true;
    }
    default:
        return false;
    }
}
