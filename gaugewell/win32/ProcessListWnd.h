#pragma once
// The process list ("FormulasWnd"): one row per process with its icon, name,
// id and CPU share or memory, fed by the sampler thread it owns, with its own
// scroll bar along the right edge. Painting is in ProcessListPaint.cpp, the
// Terminate flow in ProcessListTerminate.cpp.
#include <memory>
#include <string>
#include <vector>

#include "base/win32/Handles.h"
#include "gaugewell/core/ProcessListModel.h"
#include "gaugewell/core/ProcessSampler.h"
#include "gaugewell/win32/ListScrollBar.h"
#include "gaugewell/win32/ProcessIcons.h"
#include "gaugewell/win32/Win32SamplerPlatform.h"
#include "kit/win32/Framework.h"

class CProcessListWnd : public CWnd {
public:
    static constexpr UINT CONTROL_ID = 1;

    CProcessListWnd();
    ~CProcessListWnd() override;

    void SetScale(int scale);
    // The list lives in the frame, which also owns its questions.
    BOOL Create(const RECT& rect, CFrameWnd* frame);
    // After the frame has moved the list: new page, the scroll bar moved and reset.
    void Relayout();

    CProcessListModel& Model() { return m_model; }
    int GetSelectedIndex() const { return m_model.SelectedIndex(); }
    BOOL CopyRowRecord(int index, ProcessRecord& record) const { return m_model.CopyRowRecord(index, record); }
    BOOL RemoveRow(int index);
    void TerminateSelected();

    int OnCreate(CREATESTRUCTW* cs) override;
    void OnDestroy() override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(HDC dc) override { return TRUE; }
    void OnLButtonDown(UINT flags, POINT pt) override;
    void OnLButtonUp(UINT flags, POINT pt) override;
    void OnKeyDown(UINT vk, UINT repeat, UINT flags) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    CFrameWnd* m_frame = nullptr;
    void Layout();
    void StartSampler();
    void StopSampler();
    // The rows hold still while the stylus is on the scroll bar.
    void PauseSampler();
    void ResumeSampler();
    void OnSnapshotMerged();
    void RedrawNow();
    // Paints the part of the client area given (client coordinates).
    void Draw(HDC dc, const RECT& area);
    // Asks or tells the user about a process, in the skinned box when it can;
    // the button pressed.
    int ShowNotice(const std::wstring& text, UINT style);
    static DWORD WINAPI SamplerThread(LPVOID parameter);

    CProcessListModel m_model;
    Win32SamplerPlatform m_platform;
    CProcessSampler m_sampler;
    KernelHandle m_samplerThread;
    std::unique_ptr<CListScrollBar> m_scrollBar;
    RECT m_scrollBarRect{};
    int m_scale = 1;
    std::wstring m_modulePath;
    // What the screen shows, band by band, as of the last full paint or merge.
    std::vector<BandContent> m_paintedBands;
    CProcessIcons m_icons;
};
