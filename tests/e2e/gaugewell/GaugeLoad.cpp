// A process for the monitor to measure: "spin" keeps its one thread busy,
// "commit N" commits and touches N MiB of private memory; both then wait
// until they are ended.
#include <windows.h>

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "spin") == 0) {
        // On the main thread: Wine reports a process's times from its main thread.
        volatile unsigned long long counter = 0;
        for (;;)
            counter = counter + 1;
    }
    if (argc >= 3 && std::strcmp(argv[1], "commit") == 0) {
        const SIZE_T bytes = static_cast<SIZE_T>(std::atoi(argv[2])) * 1024 * 1024;
        auto* block = static_cast<volatile char*>(::VirtualAlloc(nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        if (!block)
            return 1;
        // Touched, so that a counter of resident pages sees them as well.
        for (SIZE_T at = 0; at < bytes; at += 4096)
            block[at] = 1;
    }
    ::Sleep(INFINITE);
    return 0;
}
