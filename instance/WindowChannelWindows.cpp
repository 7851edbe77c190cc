// SPDX-License-Identifier: GPL-3.0-or-later
// The channel on Windows: a property on every main window, WM_COPYDATA for
// the question and the message's result for the answer.
#include "WindowChannel.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

namespace {

// Marks the program's question among WM_COPYDATA messages: "ilvo".
constexpr ULONG_PTR QuestionTag = 0x696C766F;
// Marks the request for the window's frame, "ilvf". Its answer is the message's
// result: FrameAnswerTag in the top 16 bits, then the corner's x and y as
// 16-bit numbers, the title bar's height and the border's width as 8-bit ones.
// A window of a program before the request answers 0.
constexpr ULONG_PTR FrameTag = 0x696C7666;
constexpr quint64 FrameAnswerTag = 0x6672;
// Marks the request to come to the front, "ilvw"; answered 1.
constexpr ULONG_PTR ForwardTag = 0x696C7677;
constexpr DWORD MaxQuestionBytes = 64 * 1024;
constexpr UINT AnswerMs = 3000;
// All the windows' frames, however many there are and however slow they are.
constexpr qint64 FramesMs = 1000;

quint64 PackedFrame(const WindowFrame &frame)
{
    const auto byte = [](int value) { return quint64(std::clamp(value, 0, 255)); };
    const auto word = [](int value) { return quint64(quint16(qint16(std::clamp(value, -32768, 32767)))); };
    return FrameAnswerTag << 48 | word(frame.Corner.x()) << 32 | word(frame.Corner.y()) << 16
        | byte(frame.Margins.top()) << 8 | byte(std::max(frame.Margins.left(), frame.Margins.right()));
}

std::optional<WindowFrame> UnpackedFrame(quint64 answer)
{
    if (answer >> 48 != FrameAnswerTag)
        return std::nullopt;
    const int x = qint16(quint16(answer >> 32));
    const int y = qint16(quint16(answer >> 16));
    const int top = int((answer >> 8) & 0xFF);
    const int border = int(answer & 0xFF);
    return WindowFrame{QPoint(x, y), QMargins(border, top, border, border)};
}

// One name per user and local application data folder: a test that gives the
// program a folder of its own sees only its own windows.
std::wstring PropertyName()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toLower();
    const QByteArray hash = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return L"ilvor.window." + QString::fromLatin1(hash).toStdWString();
}

class QuestionFilter : public QAbstractNativeEventFilter {
public:
    QuestionFilter(HWND window, TWindowChannel::Question question, TWindowChannel::Forward forward)
        : m_window(window)
        , m_question(std::move(question))
        , m_forward(std::move(forward))
    {
    }

    void TellPlace(TWindowChannel::Place place) { m_place = std::move(place); }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override
    {
        if (eventType != "windows_generic_MSG")
            return false;
        const MSG *msg = static_cast<const MSG *>(message);
        if (msg->hwnd != m_window || msg->message != WM_COPYDATA)
            return false;
        const auto *data = reinterpret_cast<const COPYDATASTRUCT *>(msg->lParam);
        if (data && data->dwData == FrameTag && m_place) {
            *result = qintptr(PackedFrame(m_place()));
            return true;
        }
        if (data && data->dwData == ForwardTag && m_forward) {
            // After the answer: the asking start waits for it.
            QMetaObject::invokeMethod(QCoreApplication::instance(), m_forward, Qt::QueuedConnection);
            *result = 1;
            return true;
        }
        if (!data || data->dwData != QuestionTag)
            return false;
        bool shows = false;
        if (data->lpData && data->cbData % sizeof(wchar_t) == 0 && data->cbData <= MaxQuestionBytes) {
            const QString path = QString::fromWCharArray(static_cast<const wchar_t *>(data->lpData),
                                                         qsizetype(data->cbData / sizeof(wchar_t)));
            shows = m_question(path);
        }
        *result = shows ? 1 : 0;
        return true;
    }

private:
    HWND m_window;
    TWindowChannel::Question m_question;
    TWindowChannel::Forward m_forward;
    TWindowChannel::Place m_place;
};

// The marked windows of other processes: a window never asks itself, which
// its own thread would answer at once, from inside the question.
BOOL CALLBACK CollectWindow(HWND window, LPARAM found)
{
    auto *windows = reinterpret_cast<std::pair<std::wstring, std::vector<HWND>> *>(found);
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    if (process != ::GetCurrentProcessId() && ::GetPropW(window, windows->first.c_str()))
        windows->second.push_back(window);
    return TRUE;
}

} // namespace

struct TWindowChannel::Private {
    HWND Window = nullptr;
    std::wstring Property;
    std::unique_ptr<QuestionFilter> Filter;
    TWindowChannel::Place Where;
};

TWindowChannel::TWindowChannel(QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
}

TWindowChannel::~TWindowChannel()
{
    if (d->Window)
        ::RemovePropW(d->Window, d->Property.c_str());
    if (d->Filter && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(d->Filter.get());
}

bool TWindowChannel::Listen(quintptr window, Question question, Forward forward, QString *error)
{
    const HWND hwnd = reinterpret_cast<HWND>(window);
    d->Filter = std::make_unique<QuestionFilter>(hwnd, std::move(question), std::move(forward));
    d->Filter->TellPlace(d->Where);
    QCoreApplication::instance()->installNativeEventFilter(d->Filter.get());
    d->Property = PropertyName();
    if (!::SetPropW(hwnd, d->Property.c_str(), reinterpret_cast<HANDLE>(1))) {
        *error = QStringLiteral("Cannot mark the window for later starts: error %1").arg(::GetLastError());
        return false;
    }
    d->Window = hwnd;
    return true;
}

void TWindowChannel::TellPlace(Place place)
{
    d->Where = std::move(place);
    if (d->Filter)
        d->Filter->TellPlace(d->Where);
}

namespace {

std::vector<HWND> OtherWindows()
{
    std::pair<std::wstring, std::vector<HWND>> windows{PropertyName(), {}};
    ::EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&windows));
    return windows.second;
}

} // namespace

QList<WindowFrame> RunningWindowFrames()
{
    QList<WindowFrame> frames;
    const qint64 start = qint64(::GetTickCount64());
    COPYDATASTRUCT data{};
    data.dwData = FrameTag;
    for (HWND window : OtherWindows()) {
        const qint64 left = FramesMs - (qint64(::GetTickCount64()) - start);
        if (left <= 0)
            break;
        DWORD_PTR answer = 0;
        if (!::SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                                   SMTO_ABORTIFHUNG | SMTO_BLOCK, UINT(left), &answer))
            continue;
        if (const std::optional<WindowFrame> frame = UnpackedFrame(quint64(answer)))
            frames << *frame;
    }
    return frames;
}

std::optional<RunningWindow> RunningWindowShowing(const QString &path)
{
    const QString file = QFileInfo(path).canonicalFilePath();
    if (file.isEmpty())
        return std::nullopt;
    const std::wstring question = file.toStdWString();
    COPYDATASTRUCT data{};
    data.dwData = QuestionTag;
    data.cbData = DWORD(question.size() * sizeof(wchar_t));
    data.lpData = const_cast<wchar_t *>(question.data());
    for (HWND window : OtherWindows()) {
        DWORD_PTR answer = 0;
        if (::SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                                  SMTO_ABORTIFHUNG | SMTO_BLOCK, AnswerMs, &answer)
            && answer == 1)
            return RunningWindow{QString::number(quintptr(window))};
    }
    return std::nullopt;
}

bool BringForward(const RunningWindow &window)
{
    bool ok = false;
    const HWND hwnd = reinterpret_cast<HWND>(quintptr(window.Address.toULongLong(&ok)));
    if (!ok || !::IsWindow(hwnd) || !::GetPropW(hwnd, PropertyName().c_str()))
        return false;
    DWORD process = 0;
    ::GetWindowThreadProcessId(hwnd, &process);
    if (process == ::GetCurrentProcessId())
        return false;
    // The foreground is this start's to give, and only that window takes it.
    ::AllowSetForegroundWindow(process);
    COPYDATASTRUCT data{};
    data.dwData = ForwardTag;
    DWORD_PTR answer = 0;
    return ::SendMessageTimeoutW(hwnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                                 SMTO_ABORTIFHUNG | SMTO_BLOCK, AnswerMs, &answer)
        && answer == 1;
}
