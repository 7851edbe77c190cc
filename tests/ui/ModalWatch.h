// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reacts to each modal window as it comes to stand on top, as a person at the
// screen would: when it is shown, and again when a window that stood above it
// goes. Driven by the windows' own show and hide events, so no appearance is
// missed however briefly it lasts and none is seen twice.

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <utility>

class ModalWatch : public QObject {
public:
    // onTop gets the window standing on top, once for each time it comes there.
    explicit ModalWatch(std::function<void(QWidget *)> onTop)
        : m_onTop(std::move(onTop))
    {
        qApp->installEventFilter(this);
    }

    ~ModalWatch() override { qApp->removeEventFilter(this); }

    ModalWatch(const ModalWatch &) = delete;
    ModalWatch &operator=(const ModalWatch &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::Hide)
            return false;
        auto *window = qobject_cast<QWidget *>(watched);
        if (!window || !window->isWindow() || !window->isModal())
            return false;
        // Something new stands above, or what was seen has gone: whatever
        // stands on top next is a new appearance.
        if (type == QEvent::Show || window == m_seen)
            m_seen = nullptr;
        // The window joins or leaves the modal stack only after its event;
        // an exec() shows its window before its loop runs, so the look comes
        // from that loop.
        QMetaObject::invokeMethod(this, [this] { Look(); }, Qt::QueuedConnection);
        return false;
    }

private:
    void Look()
    {
        QWidget *top = QApplication::activeModalWidget();
        if (!top || top == m_seen || !top->isVisible())
            return;
        // Noted first: answering it may bring up and close others before it returns.
        m_seen = top;
        m_onTop(top);
    }

    std::function<void(QWidget *)> m_onTop;
    QPointer<QWidget> m_seen;
};
