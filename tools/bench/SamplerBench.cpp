// Runs one side of the sampler benchmark until it is ended:
//   sampler  the monitor's sampler thread on the desktop platform, merging into a list model;
//   floor    the least any sampler can do: one system process query every cycle;
//   idle     nothing: keeps the Wine server and desktop up between the measured programs.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "gaugewell/core/ProcessListModel.h"
#include "gaugewell/core/ProcessSampler.h"
#include "gaugewell/win32/Win32SamplerPlatform.h"

namespace {

constexpr ULONG SYSTEM_PROCESS_INFORMATION_CLASS = 5;
constexpr LONG STATUS_INFO_LENGTH_MISMATCH_CODE = static_cast<LONG>(0xC0000004);

int RunFloor()
{
    using QueryFunction = LONG(WINAPI*)(ULONG, PVOID, ULONG, PULONG);
    auto query = reinterpret_cast<QueryFunction>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
    if (!query)
        return 1;
    std::vector<unsigned char> buffer(256 * 1024);
    for (;;) {
        ULONG needed = 0;
        if (query(SYSTEM_PROCESS_INFORMATION_CLASS, buffer.data(), static_cast<ULONG>(buffer.size()), &needed) ==
            STATUS_INFO_LENGTH_MISMATCH_CODE)
            buffer.resize(buffer.size() * 2);
        ::Sleep(SAMPLE_INTERVAL);
    }
}

int RunSampler()
{
    Win32SamplerPlatform platform;
    CProcessListModel list;
    wchar_t path[MAX_PATH] = L"";
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    list.SetModulePath(path);
    list.Layout(200);
    CProcessSampler sampler(platform, list);
    sampler.SamplerThreadProc();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "floor") == 0)
        return RunFloor();
    if (argc >= 2 && std::strcmp(argv[1], "sampler") == 0)
        return RunSampler();
    if (argc >= 2 && std::strcmp(argv[1], "idle") == 0) {
        ::Sleep(INFINITE);
        return 0;
    }
    std::fprintf(stderr, "usage: SamplerBench sampler|floor|idle\n");
    return 2;
}
