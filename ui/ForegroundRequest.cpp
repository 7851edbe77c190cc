// SPDX-License-Identifier: GPL-3.0-or-later
#include "ForegroundRequest.h"

#include "SecondaryWindow.h"

#include <QApplication>
#include <QWidget>

#ifdef ILVOR_WITH_XCB
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>
#endif

namespace {

#ifdef ILVOR_WITH_XCB
// _NET_ACTIVE_WINDOW from a pager (source 2), sent to the window's root.
void AskWindowManagerToActivate(QWidget *window)
{
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // The interface is null when Qt runs on a platform other than X11, such as Wayland, even in a
    // build with XCB.
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t *connection = x11->connection();
    const auto id = xcb_window_t(window->winId());
    const char name[] = "_NET_ACTIVE_WINDOW";
    // Both requests go out before either reply is awaited, which saves a round trip to the server.
    // The length leaves out the terminating zero, which is no part of an atom's name.
    const xcb_intern_atom_cookie_t atomCookie = xcb_intern_atom(connection, 0, sizeof name - 1, name);
    const xcb_query_tree_cookie_t treeCookie = xcb_query_tree(connection, id);
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(connection, atomCookie, nullptr);
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(connection, treeCookie, nullptr);
    // Either reply is null when its request failed; nothing is sent then.
    if (atom && tree) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = id;
        event.type = atom->atom;
        event.data.data32[0] = 2;
        event.data.data32[1] = XCB_CURRENT_TIME;
        // Window managers listen on the root window with these two masks, so the message goes
        // there and names the window inside it.
        xcb_send_event(connection, 0, tree->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&event));
        // XCB buffers requests; without the flush the message could wait for some later traffic.
        xcb_flush(connection);
    }
    // XCB replies are the caller's to release with free, which accepts null.
    std::free(atom);
    std::free(tree);
}
#endif

} // namespace

void ComeForwardAsAsked(QWidget *window)
{
    QApplication::alert(window);
    BringToFront(window);
#ifdef ILVOR_WITH_XCB
    AskWindowManagerToActivate(window);
#endif
}
