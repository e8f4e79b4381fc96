// A process for the monitor to measure; each mode runs until it is ended:
//   spin          keeps its one thread busy;
//   commit N      commits and touches N MiB of private memory;
//   grow N        commits and touches N KiB more every second (too little
//                 work to change its processor share);
//   churn N FILE  does all its work in short-lived threads: N at a time, each
//                 spinning for 5 to 40 ms of processor time and ending, its
//                 place taken by a new one. Every 100 ms it writes to FILE
//                 "TICK TIME": GetTickCount and the processor time (100 ns
//                 units) its threads have used, counted by each thread itself;
//   idle          waits.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

unsigned long long ThreadTime()
{
    FILETIME created, exited, kernel, user;
    if (!::GetThreadTimes(::GetCurrentThread(), &created, &exited, &kernel, &user))
        return 0;
    const auto ticks = [](const FILETIME& t) {
        return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    return ticks(kernel) + ticks(user);
}

// One worker: how long it is to spin, and the processor time it has used so
// far, which it keeps up to date itself.
struct Worker {
    HANDLE thread = nullptr;
    unsigned long long work = 0; // 100 ns units of processor time, not of the clock
    volatile LONG64 used = 0;
};

DWORD WINAPI SpinFor(LPVOID parameter)
{
    auto* worker = static_cast<Worker*>(parameter);
    volatile unsigned long long counter = 0;
    for (;;) {
        const unsigned long long used = ThreadTime();
        ::InterlockedExchange64(&worker->used, static_cast<LONG64>(used));
        if (used >= worker->work)
            return 0;
        for (int i = 0; i < 200000; ++i)
            counter = counter + 1;
    }
}

void Report(const char* path, unsigned long long used)
{
    const std::string partial = std::string(path) + ".part";
    HANDLE file = ::CreateFileA(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    char text[64];
    const int length = std::snprintf(text, sizeof(text), "%lu %llu\n", ::GetTickCount(), used);
    DWORD written = 0;
    ::WriteFile(file, text, static_cast<DWORD>(length), &written, nullptr);
    ::CloseHandle(file);
    ::MoveFileExA(partial.c_str(), path, MOVEFILE_REPLACE_EXISTING);
}

void Churn(int count, const char* reportPath)
{
    count = count < 1 ? 1 : (count > MAXIMUM_WAIT_OBJECTS ? MAXIMUM_WAIT_OBJECTS : count);
    std::vector<std::unique_ptr<Worker>> workers;
    unsigned long long ended = 0; // used by workers that have ended
    unsigned seed = ::GetCurrentProcessId();
    DWORD reported = ::GetTickCount();
    for (;;) {
        while (static_cast<int>(workers.size()) < count) {
            seed = seed * 1103515245u + 12345u;
            auto worker = std::make_unique<Worker>();
            worker->work = (5 + (seed >> 16) % 36) * 10000ull;
            worker->thread = ::CreateThread(nullptr, 0, SpinFor, worker.get(), 0, nullptr);
            if (!worker->thread)
                break;
            workers.push_back(std::move(worker));
        }
        std::vector<HANDLE> handles;
        for (const auto& worker : workers)
            handles.push_back(worker->thread);
        const DWORD result = handles.empty() ? WAIT_TIMEOUT
                                             : ::WaitForMultipleObjects(static_cast<DWORD>(handles.size()),
                                                                        handles.data(), FALSE, 100);
        const DWORD index = result - WAIT_OBJECT_0;
        if (index < workers.size()) {
            ::CloseHandle(workers[index]->thread);
            ended += static_cast<unsigned long long>(workers[index]->used);
            workers.erase(workers.begin() + index);
        }
        if (reportPath && ::GetTickCount() - reported >= 100) {
            unsigned long long used = ended;
            for (const auto& worker : workers)
                used += static_cast<unsigned long long>(worker->used);
            Report(reportPath, used);
            reported = ::GetTickCount();
        }
    }
}

bool CommitAndTouch(SIZE_T kilobytes)
{
    const SIZE_T bytes = kilobytes * 1024;
    auto* block = static_cast<volatile char*>(::VirtualAlloc(nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    if (!block)
        return false;
    // Touched, so that a counter of resident pages sees them as well.
    for (SIZE_T at = 0; at < bytes; at += 4096)
        block[at] = 1;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "spin") == 0) {
        volatile unsigned long long counter = 0;
        for (;;)
            counter = counter + 1;
    }
    if (argc >= 3 && std::strcmp(argv[1], "commit") == 0 && !CommitAndTouch(std::atoi(argv[2]) * 1024))
        return 1;
    if (argc >= 3 && std::strcmp(argv[1], "grow") == 0) {
        for (;;) {
            CommitAndTouch(std::atoi(argv[2]));
            ::Sleep(1000);
        }
    }
    if (argc >= 3 && std::strcmp(argv[1], "churn") == 0)
        Churn(std::atoi(argv[2]), argc >= 4 ? argv[3] : nullptr);
    ::Sleep(INFINITE);
    return 0;
}
