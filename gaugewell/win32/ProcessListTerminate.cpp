// Terminating the selected process after the user's confirmation.
#include "gaugewell/win32/ProcessListWnd.h"
#include "gaugewell/win32/RowProcess.h"
#include "gaugewell/win32/RowsLog.h"
#include "kit/win32/SkinMessageBox.h"

namespace {

const wchar_t NOTICE_CAPTION[] = L"Gaugewell";

} // namespace

int CProcessListWnd::ShowNotice(const std::wstring& text, UINT style)
{
    WriteWarningLog(text);
    CSkinMessageBox box(m_frame);
    const int answer = box.Show(text, NOTICE_CAPTION, style, FALSE, FALSE);
    // Without its skin the box shows nothing; the text must still be seen
    // and answered, so the system's box shows it instead.
    if (answer == MSGBOX_RESULT_NO_SKIN)
        return ::MessageBoxW(m_frame->m_hWnd, text.c_str(), NOTICE_CAPTION, style);
    return answer;
}

void CProcessListWnd::TerminateSelected()
{
    // The process is opened, and held, before asking: merges go on behind the
    // warning, and its id may pass to another process before the answer. Only
    // the process the row showed, and named in the warning, may end.
    ProcessRecord record;
    if (!m_model.CopyRowRecord(m_model.SelectedIndex(), record))
        return;
    // The questions below run their own loops; the list must outlive them.
    CFrameWnd::NestedLoop loop(*m_frame);
    RowProcessState state;
    KernelHandle process = OpenRowProcess(record, PROCESS_TERMINATE, state);
    if (!process) {
        ShowNotice(TerminateRefusalText(record, state == RowProcessState::Ended), MB_OK);
        return;
    }
    if ((ShowNotice(TerminateWarningText(record), MB_OKCANCEL) & 0x0F) != IDOK)
        return;
    DWORD exitCode = 0;
    if (!::GetExitCodeProcess(process, &exitCode))
        return;
    RemoveRow(m_model.IndexOfProcess(KeyOf(record)));
    ::TerminateProcess(process, exitCode);
}
