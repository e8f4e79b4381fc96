#pragma once
// The process list ("FormulasWnd"): one row per process with its icon, name,
// id and CPU share or memory, fed by the sampler thread it owns, with its own
// scroll bar along the right edge.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "base/win32/Handles.h"
#include "gaugewell/core/ProcessListModel.h"
#include "gaugewell/core/ProcessSampler.h"
#include "gaugewell/win32/ListScrollBar.h"
#include "gaugewell/win32/Win32SamplerPlatform.h"
#include "kit/win32/Framework.h"

class CProcessListWnd : public CWnd {
public:
    static constexpr UINT CONTROL_ID = 1;

    CProcessListWnd();
    ~CProcessListWnd() override;

    void SetScale(int scale);
    BOOL Create(const RECT& rect, CWnd* parent);
    // After the frame has moved the list: new page, new scroll bar.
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
    void Layout();
    void StartSampler();
    void StopSampler();
    void OnSnapshotMerged();
    void RedrawNow();
    // Paints the part of the client area given (client coordinates).
    void Draw(HDC dc, const RECT& area);
    // Each process's icon is looked up once, not on every paint.
    HICON IconOf(const ProcessRecord& record);
    void ForgetEndedProcessIcons();
    static DWORD WINAPI SamplerThread(LPVOID parameter);

    CProcessListModel m_model;
    Win32SamplerPlatform m_platform;
    CProcessSampler m_sampler;
    KernelHandle m_samplerThread;
    std::unique_ptr<CListScrollBar> m_scrollBar;
    RECT m_scrollBarRect{};
    int m_scale = 1;
    std::wstring m_modulePath;
    unsigned m_merges = 0;
    // What the screen shows, band by band, as of the last full paint or merge.
    std::vector<BandContent> m_paintedBands;

    struct CachedIcon {
        std::wstring exeFile; // a new process under a reused id gets its own icon
        IconHandle icon;
    };
    std::unordered_map<std::uint32_t, CachedIcon> m_icons;
};
