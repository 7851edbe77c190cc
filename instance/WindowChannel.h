// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// One window per series file. Every window of the user keeps a channel open
// from its first paint on; a later start that is to open a file first asks
// each running window whether it shows that file now (a window's file changes
// with Open and Save), and asks the one that does to come to the front instead
// of opening a second window on the same file.
//
// On Linux each window listens on a local socket of its own in the user's
// runtime folder ($XDG_RUNTIME_DIR/ilvor/, else a folder of the user's own in
// the temporary folder); a socket a killed run left behind is passed over and
// removed. On Windows each main window carries a property named for the
// user's local application data folder and answers WM_COPYDATA; a window goes
// with its process, so nothing is ever left behind.

// Where a running window stands: its frame's top-left corner and the frame's
// margins around the client area (the title bar is the top one).
struct WindowFrame {
    QPoint Corner;
    QMargins Margins;
    friend bool operator==(const WindowFrame &, const WindowFrame &) = default;
};

// The running window's side.
class TWindowChannel : public QObject {
    Q_OBJECT

public:
    // Whether this window shows the file (a canonical path). Called on the
    // GUI thread.
    using Question = std::function<bool(const QString &path)>;
    // Brings the window to the front, asked by the start that found its file
    // here. Called on the GUI thread.
    using Forward = std::function<void()>;
    // Where the window stands now. Called on the GUI thread.
    using Place = std::function<WindowFrame()>;

    explicit TWindowChannel(QObject *parent = nullptr);
    ~TWindowChannel() override;

    // Answers later starts from now on. window is the main window's native
    // handle. False with the reason in error; the window works on without.
    bool Listen(quintptr window, Question question, Forward forward, QString *error);
    // Tells later starts where the window stands, from now on; without it
    // the window is not among those RunningWindowFrames gives.
    void TellPlace(Place place);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// A running window of another process, as the channel reaches it again: its
// socket's name on Linux, its window handle's number on Windows.
struct RunningWindow {
    QString Address;
};

// The later start's side, and a window's before it opens a file: asks the
// user's running windows of other processes, one at a time, whether one shows
// the file, and names the one that does. A window that does not answer within
// a few seconds counts as showing another file.
std::optional<RunningWindow> RunningWindowShowing(const QString &path);

// Asks the window to come to the front; false when it could not be reached.
// The foreground goes to it only once it is asked: a start calls this when
// its own windows are done with the keyboard (a dialog of its own closed and
// its window active again), for the last window to be activated is the one
// the system keeps in front.
bool BringForward(const RunningWindow &window);

// Where the user's running windows of other processes stand, as far as they
// tell within about a second in all: a window that answers nothing, or
// something that is no place, is left out.
QList<WindowFrame> RunningWindowFrames();
