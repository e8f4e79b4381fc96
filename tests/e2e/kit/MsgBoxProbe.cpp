// A small program that shows one skinned message box and exits with its result.
//   MsgBoxProbe.exe [style=N] [tick=0|1] [ticked=0|1] [text=...] [caption=...] [shows=N] [log=PATH]
// shows=N shows the same box object N times; the exit code is the last result.
// With log=PATH it writes the box's layout once it is initialised and the window's
// rectangle after every animation tick, one line each:
//   LAYOUT <title height> <button height> <width> <height> <step x> <step y> <tick picture width> <tick picture height>
//   TEXT <left> <top> <right> <bottom> <single line>
//   BUTTON <left> <top> <right> <bottom> <id>
//   TICKBOX <left> <top> <right> <bottom>
//   ICON <picture width> <picture height> <mask bytes>
//   FRAME <timer id> <left> <top> <right> <bottom>
//   RESULT <result of one showing>
#include <windows.h>

#include <shellapi.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "kit/win32/Framework.h"
#include "kit/win32/SkinMessageBox.h"

namespace {

class CProbeBox : public CSkinMessageBox {
public:
    explicit CProbeBox(const std::wstring& logPath) : m_logPath(logPath) {}

    BOOL OnInitDialog() override
    {
        const BOOL result = CSkinMessageBox::OnInitDialog();
        if (GetLayout().width == 0)
            return result;
        const MessageBoxLayout& layout = GetLayout();
        Log("LAYOUT %d %d %d %d %d %d %d %d", GetTitleHeight(), GetButtonHeight(), layout.width, layout.height,
            layout.stepX, layout.stepY, GetTickBoxPictureSize().cx, GetTickBoxPictureSize().cy);
        const Rect& text = layout.textRect;
        Log("TEXT %d %d %d %d %d", text.left, text.top, text.right, text.bottom, layout.singleLine ? 1 : 0);
        for (const MessageBoxButton& button : layout.buttons)
            Log("BUTTON %d %d %d %d %d", button.rect.left, button.rect.top, button.rect.right, button.rect.bottom,
                button.id);
        const Rect& tick = layout.tickBoxRect;
        Log("TICKBOX %d %d %d %d", tick.left, tick.top, tick.right, tick.bottom);
        Log("ICON %ld %ld %d", GetIconPictureSize().cx, GetIconPictureSize().cy, GetIconMaskSize());
        return result;
    }

    void LogResult(int result) { Log("RESULT %d", result); }

    void OnTimer(UINT_PTR id) override
    {
        CSkinMessageBox::OnTimer(id);
        const RECT rc = GetWindowRect();
        Log("FRAME %u %ld %ld %ld %ld", static_cast<unsigned>(id), rc.left, rc.top, rc.right, rc.bottom);
    }

private:
    void Log(const char* format, ...)
    {
        if (m_logPath.empty())
            return;
        FILE* file = _wfopen(m_logPath.c_str(), L"a");
        if (!file)
            return;
        va_list args;
        va_start(args, format);
        std::vfprintf(file, format, args);
        va_end(args);
        std::fputc('\n', file);
        std::fclose(file);
    }

    std::wstring m_logPath;
};

class CProbeApp : public CWinApp {
public:
    BOOL InitInstance() override
    {
        std::wstring text = L"Terminate the selected process?";
        std::wstring caption = L"Probe";
        std::wstring logPath;
        UINT style = MB_STYLE_YESNO;
        BOOL tick = FALSE;
        BOOL ticked = FALSE;
        int shows = 1;
        int argc = 0;
        wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
        for (int i = 1; argv && i < argc; ++i) {
            const std::wstring arg = argv[i];
            const size_t equals = arg.find(L'=');
            if (equals == std::wstring::npos)
                continue;
            const std::wstring key = arg.substr(0, equals);
            const std::wstring value = arg.substr(equals + 1);
            if (key == L"style")
                style = static_cast<UINT>(std::wcstoul(value.c_str(), nullptr, 0));
            else if (key == L"tick")
                tick = value == L"1";
            else if (key == L"ticked")
                ticked = value == L"1";
            else if (key == L"text")
                text = value;
            else if (key == L"caption")
                caption = value;
            else if (key == L"shows")
                shows = std::max(1, _wtoi(value.c_str()));
            else if (key == L"log")
                logPath = value;
        }
        ::LocalFree(argv);

        CProbeBox box(logPath);
        for (int i = 0; i < shows; ++i) {
            m_exitCode = box.Show(text, caption, style, tick, ticked);
            box.LogResult(m_exitCode);
        }
        return FALSE;
    }
};

CProbeApp g_app;

}  // namespace
