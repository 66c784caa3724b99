#include "app/KeepLineSelected.h"

#include <QListWidget>
#include <QMouseEvent>
#include <QSignalBlocker>

namespace {

// Keeps every button but the left one from the list's own mouse handling.
// The right button's release still reaches a line menu installed after this.
class LeftButtonSelects : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
            return static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton;
        default:
            return false;
        }
    }
};

} // namespace

void KeepLineSelected(QListWidget &list)
{
    list.viewport()->installEventFilter(new LeftButtonSelects(&list));
    QObject::connect(&list, &QListWidget::itemSelectionChanged, &list, [&list] {
        QListWidgetItem *current = list.currentItem();
        if (!current || list.selectionModel()->hasSelection())
            return;
        // The line was current all along: nothing to load again.
        const QSignalBlocker blocker(list);
        current->setSelected(true);
    });
}
