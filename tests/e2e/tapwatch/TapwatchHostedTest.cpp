// Tapwatch hooking a taskbar that the driver itself hosts (no shell runs):
// the driver sees each command reach the taskbar's thread, can make the window
// anew in the same process, and can hold a timer back until Tapwatch has sent
// its next command, so that the command arrives inside the hook's own calls.
#include "HostedTaskbar.h"
#include "TapwatchFixture.h"

namespace {

using namespace tapwatch_e2e;
using Lines = std::vector<std::string>;

class HostedTapwatch : public testing::Test {
protected:
    void SetUp() override
    {
        EndLeftoverProcesses();
        m_corner = CornerPoint();
        ASSERT_TRUE(m_taskbar.Create());
        e2e::ResetSuiteRegistry();
    }

    void TearDown() override
    {
        StopTapwatch(m_tapwatch);
        m_tapwatch.Kill();
        e2e::KillProcessesNamed(L"Flipdeck.exe");
        m_taskbar.Destroy();
        e2e::PumpQueued();
    }

    // Starts a copy and handles the taskbar's messages until it holds the taskbar.
    void StartTapwatch(e2e::Process& process, const std::wstring& exe)
    {
        ASSERT_TRUE(process.Start(exe));
        ASSERT_TRUE(e2e::PumpUntil([&] { return m_taskbar.Marked(); }, 15000))
            << "Tapwatch did not hook the taskbar";
    }

    // Alt+F4 as the accelerator table maps it; the taskbar's thread answers the detach.
    void StopTapwatch(e2e::Process& process)
    {
        PostExitKeys();
        e2e::PumpUntil([&] { return !process.Running(); });
    }

    void PostTap(POINT at)
    {
        const LPARAM where = MAKELPARAM(at.x, at.y);
        ::PostMessageW(m_taskbar.Window(), WM_LBUTTONDOWN, MK_LBUTTON, where);
        ::PostMessageW(m_taskbar.Window(), WM_LBUTTONUP, 0, where);
        e2e::PumpQueued(); // the hook's posted release included
    }

    HostedTaskbar m_taskbar;
    e2e::Process m_tapwatch;
    POINT m_corner{};
};

TEST_F(HostedTapwatch, SecondCopyEndsAtOnceAndTheSubclassStaysSingle)
{
    StartTapwatch(m_tapwatch, e2e::ProgramPath(L"Tapwatch.exe"));
    e2e::Process second;
    ASSERT_TRUE(second.Start(e2e::ProgramPath(L"Tapwatch.exe")));
    DWORD code = 1;
    ASSERT_TRUE(second.WaitExit(5000, &code));
    EXPECT_EQ(0u, code);
    EXPECT_TRUE(m_tapwatch.Running());

    // A stacked subclass would post a second release for an unknown code, also
    // after the re-hook timer has put the subclass in front again.
    ASSERT_TRUE(e2e::PumpUntil([&] { return m_taskbar.RehooksSeen() > 0; }, 10000))
        << "the re-hook timer never ran";
    PutFlipdeck(L"Tab", 7);
    PostTap(m_corner);
    EXPECT_EQ(m_taskbar.Buttons(), (Lines{Down(m_corner), Up(m_corner), POSTED_UP}));
}

// The shell makes its taskbar again in the same process: the hook goes to the
// new window, and from it again when Tapwatch ends.
TEST_F(HostedTapwatch, ATaskbarMadeAgainIsFollowedAndLeftWhenTapwatchEnds)
{
    PrivateFolder folder;
    ASSERT_TRUE(folder.Create(L"tapwatch-hosted-again"));
    StartTapwatch(m_tapwatch, folder.Path(L"Tapwatch.exe"));
    ASSERT_TRUE(m_taskbar.Subclassed());

    ASSERT_TRUE(m_taskbar.Create());
    ASSERT_TRUE(e2e::PumpUntil([&] { return m_taskbar.Marked() && m_taskbar.Subclassed(); }, 15000))
        << "the new taskbar was not hooked";
    PutFlipdeck(L"Tab", 3);
    PostTap(m_corner);
    EXPECT_TRUE(folder.WaitForStarts(1));
    EXPECT_EQ(m_taskbar.Buttons(), (Lines{Down(m_corner), POSTED_UP}));

    m_tapwatch.Kill();
    EXPECT_TRUE(e2e::PumpUntil([&] { return !m_taskbar.Marked() && !m_taskbar.Subclassed(); }))
        << "the hook outlived Tapwatch on the new taskbar";
}

// The release watch peeks at the taskbar's queue, and peeking runs what other
// threads send: Tapwatch's detach, or the attach of a copy that replaced a
// killed one. The stylus lifted over the panel is then no gesture of anyone's.
class StateChangedUnderTheReleaseWatch : public HostedTapwatch {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(e2e::RealInputReady());
        HostedTapwatch::SetUp();
    }

    enum class Command { Detach, AttachByANewCopy };

    void Run(Command command, const std::wstring& folderName)
    {
        PrivateFolder folder;
        ASSERT_TRUE(folder.Create(folderName));
        StartTapwatch(m_tapwatch, folder.Path(L"Tapwatch.exe"));
        PutFlipdeck(L"Tab", 3); // a release counted as a tap would start "-m"
        PutFlipdeck(L"Tab and Hold", 0);

        // Real input: the hook finds the stylus where the X pointer is.
        ASSERT_TRUE(e2e::RealPress(m_corner));
        ASSERT_TRUE(e2e::PumpUntil([&] { return !m_taskbar.Buttons().empty(); }));
        ASSERT_TRUE(e2e::RealRelease(m_corner));

        // The release goes elsewhere, as it does to a panel that took the
        // foreground; the watch's next tick is held until Tapwatch has sent
        // its command.
        e2e::Process next;
        bool released = false;
        bool sent = false;
        MSG msg;
        const DWORD start = ::GetTickCount();
        while (!sent && ::GetTickCount() - start < 10000 && ::GetMessageW(&msg, nullptr, 0, 0) > 0) {
            if (msg.hwnd == m_taskbar.Window() && msg.message == WM_LBUTTONUP) {
                released = true;
                continue;
            }
            if (released && msg.hwnd == m_taskbar.Window() && msg.message == WM_TIMER &&
                msg.wParam == RELEASE_WATCH_TIMER_ID) {
                if (command == Command::Detach) {
                    ASSERT_TRUE(PostExitKeys());
                } else {
                    m_tapwatch.Kill();
                    ASSERT_TRUE(next.Start(folder.Path(L"Tapwatch.exe")));
                }
                ASSERT_TRUE(HostedTaskbar::WaitForSentMessage()) << "Tapwatch sent nothing";
                sent = true;
            }
            ::DispatchMessageW(&msg);
        }
        ASSERT_TRUE(sent) << "the release watch never looked";
        e2e::PumpQueued();

        // A start would have been made inside the watch's call.
        EXPECT_TRUE(e2e::WaitUntil([] { return e2e::CountProcessesNamed(L"Flipdeck.exe") == 0; }));
        EXPECT_TRUE(folder.Starts().empty());
        EXPECT_EQ(m_taskbar.Buttons(), Lines{Down(m_corner)});
        StopTapwatch(next);
    }
};

TEST_F(StateChangedUnderTheReleaseWatch, ADetachInsideThePeekStartsNothing)
{
    Run(Command::Detach, L"tapwatch-hosted-detach");
}

TEST_F(StateChangedUnderTheReleaseWatch, AnAttachInsideThePeekStartsNothing)
{
    Run(Command::AttachByANewCopy, L"tapwatch-hosted-attach");
}

} // namespace
