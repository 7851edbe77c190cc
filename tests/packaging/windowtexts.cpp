// SPDX-License-Identifier: GPL-3.0-or-later
// Reads and drives another program's dialog window, as the installer's test
// needs, and names the foreground window, as the end-to-end suites do: the topmost visible dialog whose title starts with TITLE (a message
// box lies above the window that owns it).
//
//   windowtexts show TITLE          its title and every visible control, one a
//                                   line: "ID<TAB>CLASS<TAB>TEXT", in UTF-8,
//                                   mnemonics' "&" left out and line breaks
//                                   in a text written as \n
//   windowtexts click TITLE ID      presses its button ID (1 OK/Next, 2 Cancel,
//                                   3 Back, 6 Yes)
//   windowtexts check TITLE TEXT 0|1  clears or ticks the box or option TEXT
//                                   (its mnemonic "&" left out)
//   windowtexts choose TITLE TEXT   selects the item TEXT of its list box
//   windowtexts foreground          the title of the system's foreground window
//
// Exits 0 when done, 1 when no such window or control is there (yet), 2 on
// wrong use.
#include <windows.h>

#include <cwchar>
#include <string>

namespace {

struct Search
{
    const wchar_t *titlePrefix;
    HWND found = nullptr;
};

// The control's own text, as WM_GETTEXT gives it: GetWindowTextW reads only
// the caption of another process's window, not what an edit box holds.
std::wstring textOf(HWND window)
{
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length))
        return std::wstring();
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, static_cast<WPARAM>(text.size()),
                             reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG, 2000, &copied))
        return std::wstring();
    text.resize(static_cast<size_t>(copied));
    return text;
}

std::wstring className(HWND window)
{
    wchar_t name[256];
    const int length = GetClassNameW(window, name, 256);
    return std::wstring(name, static_cast<size_t>(length > 0 ? length : 0));
}

std::wstring withoutMnemonic(const std::wstring &text)
{
    std::wstring plain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'&' && i + 1 < text.size())
            ++i;
        plain += text[i];
    }
    return plain;
}

BOOL CALLBACK findDialog(HWND window, LPARAM parameter)
{
    auto *search = reinterpret_cast<Search *>(parameter);
    if (!IsWindowVisible(window) || className(window) != L"#32770")
        return TRUE;
    const std::wstring title = textOf(window);
    if (title.compare(0, wcslen(search->titlePrefix), search->titlePrefix) != 0)
        return TRUE;
    search->found = window;
    return FALSE;
}

HWND dialog(const wchar_t *titlePrefix)
{
    Search search{titlePrefix};
    EnumWindows(findDialog, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void write(const std::wstring &text)
{
    std::wstring escaped;
    for (wchar_t c : text) {
        if (c == L'\r')
            continue;
        if (c == L'\n')
            escaped += L"\\n";
        else
            escaped += c;
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, escaped.data(), static_cast<int>(escaped.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, escaped.data(), static_cast<int>(escaped.size()), bytes.data(), size,
                        nullptr, nullptr);
    bytes += '\n';
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
              nullptr);
}

BOOL CALLBACK writeControl(HWND control, LPARAM)
{
    if (IsWindowVisible(control))
        write(std::to_wstring(GetDlgCtrlID(control)) + L"\t" + className(control) + L"\t"
              + withoutMnemonic(textOf(control)));
    return TRUE;
}

struct ControlSearch
{
    std::wstring text;
    HWND found = nullptr;
};

BOOL CALLBACK findControl(HWND control, LPARAM parameter)
{
    auto *search = reinterpret_cast<ControlSearch *>(parameter);
    if (IsWindowVisible(control) && withoutMnemonic(textOf(control)) == search->text) {
        search->found = control;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK findListBox(HWND control, LPARAM parameter)
{
    auto *found = reinterpret_cast<HWND *>(parameter);
    if (IsWindowVisible(control) && className(control) == L"ComboBox") {
        *found = control;
        return FALSE;
    }
    return TRUE;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc == 2 && std::wstring(argv[1]) == L"foreground") {
        HWND foreground = GetForegroundWindow();
        if (!foreground)
            return 1;
        write(L"title\t" + textOf(foreground));
        return 0;
    }
    if (argc < 3)
        return 2;
    const std::wstring command = argv[1];
    HWND window = dialog(argv[2]);
    if (!window)
        return 1;
    if (command == L"show" && argc == 3) {
        write(L"title\t" + textOf(window));
        EnumChildWindows(window, writeControl, 0);
        return 0;
    }
    if (command == L"click" && argc == 4) {
        HWND button = GetDlgItem(window, _wtoi(argv[3]));
        if (!button || !IsWindowVisible(button) || !IsWindowEnabled(button))
            return 1;
        // Posted: a press that opens a message box returns only once it closes.
        PostMessageW(button, BM_CLICK, 0, 0);
        return 0;
    }
    if (command == L"check" && argc == 5) {
        ControlSearch search{argv[3]};
        EnumChildWindows(window, findControl, reinterpret_cast<LPARAM>(&search));
        if (!search.found)
            return 1;
        const bool ticked = std::wstring(argv[4]) == L"1";
        SendMessageW(search.found, BM_SETCHECK, ticked ? BST_CHECKED : BST_UNCHECKED, 0);
        // An option ticked clears the others of its group, as a click would.
        if (ticked && (GetWindowLongW(search.found, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON) {
            HWND parent = GetParent(search.found);
            for (HWND other = GetNextDlgGroupItem(parent, search.found, FALSE); other && other != search.found;
                 other = GetNextDlgGroupItem(parent, other, FALSE))
                SendMessageW(other, BM_SETCHECK, BST_UNCHECKED, 0);
        }
        return 0;
    }
    if (command == L"choose" && argc == 4) {
        HWND list = nullptr;
        EnumChildWindows(window, findListBox, reinterpret_cast<LPARAM>(&list));
        if (!list)
            return 1;
        const LRESULT item = SendMessageW(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                          reinterpret_cast<LPARAM>(argv[3]));
        if (item == CB_ERR)
            return 1;
        SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
        return 0;
    }
    return 2;
}
