// SPDX-License-Identifier: GPL-3.0-or-later
// The channel on Windows: a property on every main window, WM_COPYDATA for
// the question and the message's result for the answer.
#include "WindowChannel.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QStandardPaths>

#include <string>
#include <vector>

#include <windows.h>

namespace {

// Marks the program's question among WM_COPYDATA messages: "ilvo".
constexpr ULONG_PTR QuestionTag = 0x696C766F;
constexpr DWORD MaxQuestionBytes = 64 * 1024;
constexpr UINT AnswerMs = 3000;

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
    QuestionFilter(HWND window, TWindowChannel::Question question)
        : m_window(window)
        , m_question(std::move(question))
    {
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override
    {
        if (eventType != "windows_generic_MSG")
            return false;
        const MSG *msg = static_cast<const MSG *>(message);
        if (msg->hwnd != m_window || msg->message != WM_COPYDATA)
            return false;
        const auto *data = reinterpret_cast<const COPYDATASTRUCT *>(msg->lParam);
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

bool TWindowChannel::Listen(quintptr window, Question question, QString *error)
{
    const HWND hwnd = reinterpret_cast<HWND>(window);
    d->Filter = std::make_unique<QuestionFilter>(hwnd, std::move(question));
    QCoreApplication::instance()->installNativeEventFilter(d->Filter.get());
    d->Property = PropertyName();
    if (!::SetPropW(hwnd, d->Property.c_str(), reinterpret_cast<HANDLE>(1))) {
        *error = QStringLiteral("Cannot mark the window for later starts: error %1").arg(::GetLastError());
        return false;
    }
    d->Window = hwnd;
    return true;
}

bool AskRunningWindows(const QString &path)
{
    const QString file = QFileInfo(path).canonicalFilePath();
    if (file.isEmpty())
        return false;
    std::pair<std::wstring, std::vector<HWND>> windows{PropertyName(), {}};
    ::EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&windows));
    if (windows.second.empty())
        return false;
    // The window that shows the file may take the foreground from this start.
    ::AllowSetForegroundWindow(ASFW_ANY);
    const std::wstring question = file.toStdWString();
    COPYDATASTRUCT data{};
    data.dwData = QuestionTag;
    data.cbData = DWORD(question.size() * sizeof(wchar_t));
    data.lpData = const_cast<wchar_t *>(question.data());
    for (HWND window : windows.second) {
        DWORD_PTR answer = 0;
        if (::SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                                  SMTO_ABORTIFHUNG | SMTO_BLOCK, AnswerMs, &answer)
            && answer == 1)
            return true;
    }
    return false;
}
