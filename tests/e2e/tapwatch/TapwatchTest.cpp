// Tapwatch against the stand-in shell, driven by input injected into Wine
// (SendInput) and posted messages: gestures on the taskbar's corner start the
// task switcher from Tapwatch's folder, the taskbar's own procedure sees what
// it should, and the subclass comes and goes cleanly.
#include "TapwatchFixture.h"

namespace {

using namespace tapwatch_e2e;

class Tapwatch : public TapwatchFixture {
protected:
    void Hold(POINT at, const std::function<bool()>& started)
    {
        e2e::MoveTo(at);
        e2e::Press(at);
        EXPECT_TRUE(e2e::WaitUntil(started, 10000)) << "nothing started while the stylus was down";
        e2e::Release(at);
    }

    void DragOut()
    {
        e2e::MoveTo(m_corner);
        e2e::Press(m_corner);
        e2e::MoveTo(m_outside);
        e2e::Release(m_outside);
    }
};

TEST_F(Tapwatch, GesturesStartTheSwitcherFromTapwatchsOwnFolder)
{
    PrivateFolder folder;
    ASSERT_TRUE(folder.Create(L"tapwatch-own"));
    StartTapwatch(folder.Path(L"Tapwatch.exe"));
    StartFront({L"Notes"});

    PutFlipdeck(L"Tab", 3);
    e2e::Tap(m_corner);
    ASSERT_TRUE(e2e::WaitUntil([&] { return folder.Starts().size() == 1; }));
    EXPECT_EQ(TaskbarButtons(), (std::vector<std::string>{Down(m_corner), POSTED_UP}));

    m_shell.ClearLog();
    Hold(m_corner, [&] { return folder.Starts().size() == 2; });
    EXPECT_EQ(TaskbarButtons(), (std::vector<std::string>{Down(m_corner), POSTED_UP}));
    DWORD written = 0;
    EXPECT_TRUE(e2e::ReadRegistryDword(FLIPDECK_KEY, L"Tab and Hold", &written));
    EXPECT_EQ(2u, written);

    PutFlipdeck(L"Gesture", 1);
    m_shell.ClearLog();
    DragOut();
    ASSERT_TRUE(e2e::WaitUntil([&] { return folder.Starts().size() == 3; }));
    EXPECT_EQ(TaskbarButtons(), (std::vector<std::string>{Down(m_corner), POSTED_UP}));

    EXPECT_EQ(folder.Starts(), (std::vector<std::string>{"START -m", "START", "START -c"}));
    EXPECT_EQ(0, e2e::CountProcessesNamed(L"Flipdeck.exe")) << "the shell's folder was used";
}

TEST_F(Tapwatch, ProtectedForegroundAndUnknownCodesStartNothing)
{
    PrivateFolder folder;
    ASSERT_TRUE(folder.Create(L"tapwatch-protected"));
    StartTapwatch(folder.Path(L"Tapwatch.exe"));
    StartFront({L"Confirm", L"Dialog"});

    PutFlipdeck(L"Gesture", 1);
    DragOut();
    EXPECT_EQ(TaskbarButtons(), (std::vector<std::string>{Down(m_corner), Up(m_outside), POSTED_UP}));

    PutFlipdeck(L"Tab", 7);
    m_shell.ClearLog();
    e2e::Tap(m_corner);
    EXPECT_EQ(TaskbarButtons(), (std::vector<std::string>{Down(m_corner), Up(m_corner), POSTED_UP}));

    PutFlipdeck(L"Tab and Hold", 7);
    m_shell.ClearLog();
    e2e::MoveTo(m_corner);
    e2e::Press(m_corner);
    ::Sleep(400); // the stylus is held: the hold is the gesture under test
    e2e::Release(m_corner);
    EXPECT_EQ(TaskbarButtons(), (std::vector<std::string>{Down(m_corner), Up(m_corner)}));

    EXPECT_TRUE(folder.Starts().empty());
}

TEST_F(Tapwatch, UnsetValuesLeaveTheTaskbarAlone)
{
    StartTapwatch();
    e2e::Tap(m_corner);
    EXPECT_EQ(TaskbarButtons(), (std::vector<std::string>{Down(m_corner), Up(m_corner)}));
    m_shell.ClearLog();
    DragOut();
    EXPECT_EQ(TaskbarButtons(), (std::vector<std::string>{Down(m_corner), Up(m_outside)}));
    EXPECT_EQ(0, e2e::CountProcessesNamed(L"Flipdeck.exe"));
}

// Both copies pass the look for the running copy's window, which comes only
// later: which one runs, and whom the hook then serves, is decided at once.
TEST_F(Tapwatch, TwoCopiesStartedTogetherFromTwoFoldersLeaveOneHookedCopy)
{
    PrivateFolder folders[2];
    ASSERT_TRUE(folders[0].Create(L"tapwatch-together-1"));
    ASSERT_TRUE(folders[1].Create(L"tapwatch-together-2"));
    e2e::ResetSuiteRegistry();
    e2e::Process copies[2];
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(copies[i].StartHeld(folders[i].Path(L"Tapwatch.exe")));
    for (e2e::Process& copy : copies)
        copy.Resume();

    ASSERT_TRUE(e2e::WaitUntil([&] { return !copies[0].Running() || !copies[1].Running(); }, 10000))
        << "both copies kept running";
    const int kept = copies[0].Running() ? 0 : 1;
    DWORD code = 1;
    ASSERT_TRUE(copies[1 - kept].WaitExit(0, &code));
    EXPECT_EQ(0u, code);
    ASSERT_TRUE(WaitHooked()) << "the copy that runs did not hook the taskbar";
    m_shell.ClearLog();

    PutFlipdeck(L"Tab", 7); // a second subclass would add a posted release of its own
    e2e::Tap(m_corner);
    EXPECT_EQ(TaskbarButtons(), (std::vector<std::string>{Down(m_corner), Up(m_corner), POSTED_UP}));
    PutFlipdeck(L"Tab", 3);
    m_shell.ClearLog();
    e2e::Tap(m_corner);
    ASSERT_TRUE(folders[kept].WaitForStarts(1));
    EXPECT_EQ(TaskbarButtons(), (std::vector<std::string>{Down(m_corner), POSTED_UP}));
    EXPECT_TRUE(folders[1 - kept].Starts().empty());

    // The hook watches the copy that runs: it goes when that copy is ended.
    copies[kept].Kill();
    EXPECT_TRUE(WaitUnhooked(m_shell.Taskbar())) << "the hook outlived the copy that ran";
}

// A program of the user's that marks the taskbar, rewrites the named memory
// the hook once read, and posts the hook word that Tapwatch has ended.
TEST_F(Tapwatch, AnotherProgramCannotSteerTheHook)
{
    PrivateFolder own, stranger;
    ASSERT_TRUE(own.Create(L"tapwatch-steered"));
    ASSERT_TRUE(stranger.Create(L"tapwatch-stranger"));
    const std::wstring intruder = e2e::DriverDir() + L"hook_intruder.exe";
    const auto run = [&](const std::wstring& args) {
        e2e::Process process;
        DWORD code = 1;
        return process.Start(intruder, args) && process.WaitExit(10000, &code) && code == 0;
    };

    // Its marker on the taskbar does not keep the hook out.
    ASSERT_TRUE(run(L"mark"));
    StartTapwatch(own.Path(L"Tapwatch.exe"));

    // Nor do its memory and its message unhook or redirect it.
    ASSERT_TRUE(run(L"steer " + std::to_wstring(m_tapwatch.Id()) + L" \"" + stranger.Path(L"Flipdeck.exe") + L"\""));
    PutFlipdeck(L"Tab", 3);
    e2e::Tap(m_corner);
    ASSERT_TRUE(own.WaitForStarts(1)) << "the forged message unhooked the taskbar";
    EXPECT_EQ(TaskbarButtons(), (std::vector<std::string>{Down(m_corner), POSTED_UP}));

    // The hook attached anew, to a restarted taskbar, still starts its own switcher.
    PutFlipdeck(L"OldProc", 0);
    m_shell.Stop();
    ASSERT_TRUE(m_shell.Start());
    ASSERT_TRUE(WaitHooked()) << "the re-hook timer did not find the new taskbar";
    e2e::Tap(m_corner);
    ASSERT_TRUE(e2e::WaitUntil([&] { return own.Starts().size() == 2 || !stranger.Starts().empty(); }));
    EXPECT_EQ(own.Starts(), (std::vector<std::string>{"START -m", "START -m"}));
    EXPECT_TRUE(stranger.Starts().empty());
    EXPECT_TRUE(m_tapwatch.Running());
}

// The hook comes from Tapwatch's own folder only: a copy without it hooks
// nothing, whatever lies in its working folder or on the search path.
TEST_F(Tapwatch, AHookPlantedInTheWorkingFolderIsNeverLoaded)
{
    PrivateFolder lone, planted;
    ASSERT_TRUE(lone.Create(L"tapwatch-lone"));
    ASSERT_TRUE(planted.Create(L"tapwatch-planted"));
    ASSERT_TRUE(::DeleteFileW(lone.Path(L"TapwatchHook.dll").c_str()));
    e2e::ResetSuiteRegistry();
    PutFlipdeck(L"Tab", 3);
    ASSERT_TRUE(m_tapwatch.Start(lone.Path(L"Tapwatch.exe"), L"", planted.Path(L"")));
    // Waiting for input means the window's creation, and any hook, are done.
    ASSERT_TRUE(m_tapwatch.WaitIdle());

    EXPECT_EQ(nullptr, ::GetPropW(m_shell.Taskbar(), HOOK_HOLDER_PROPERTY));
    e2e::Tap(m_corner);
    EXPECT_EQ(TaskbarButtons(), (std::vector<std::string>{Down(m_corner), Up(m_corner)}));
    EXPECT_TRUE(planted.Starts().empty());
}

// Automation and accessibility tools give the taskbar posted button messages;
// the physical button stays up all along.
TEST_F(Tapwatch, AHoldMadeOfPostedMessagesGivesTheHoldsAction)
{
    PrivateFolder folder;
    ASSERT_TRUE(folder.Create(L"tapwatch-posted-hold"));
    StartTapwatch(folder.Path(L"Tapwatch.exe"));
    HWND taskbar = m_shell.Taskbar();
    const LPARAM at = MAKELPARAM(m_corner.x, m_corner.y);

    const DWORD pressed = ::GetTickCount();
    ::PostMessageW(taskbar, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ASSERT_TRUE(folder.WaitForStarts(1, 10000)) << "the hold gave no action";
    const DWORD held = ::GetTickCount() - pressed;
    if (held < 450)
        ::Sleep(450 - held); // the stylus is held: the hold is the gesture under test
    ::PostMessageW(taskbar, WM_LBUTTONUP, 0, at);

    EXPECT_EQ(TaskbarButtons(), (std::vector<std::string>{Down(m_corner), POSTED_UP}));
    EXPECT_EQ(folder.Starts(), std::vector<std::string>{"START"});
}

TEST_F(Tapwatch, AfterExitTheTaskbarHasItsOwnProcedureBack)
{
    StartTapwatch();
    PutFlipdeck(L"Tab", 3);
    DWORD code = 1;
    ASSERT_TRUE(StopTapwatch(&code)) << "Alt+F4 did not end Tapwatch";
    EXPECT_EQ(0u, code);
    EXPECT_EQ(nullptr, ::FindWindowW(HOOK_WINDOW_CLASS, nullptr));

    m_shell.ClearLog();
    e2e::Tap(m_corner);
    EXPECT_EQ(TaskbarButtons(), (std::vector<std::string>{Down(m_corner), Up(m_corner)}));
    EXPECT_EQ(0, e2e::CountProcessesNamed(L"Flipdeck.exe"));

    // A new run subclasses again.
    StartTapwatch();
    PutFlipdeck(L"Tab", 7);
    e2e::Tap(m_corner);
    EXPECT_EQ(TaskbarButtons(), (std::vector<std::string>{Down(m_corner), Up(m_corner), POSTED_UP}));
}

// A copy started as the running one stops runs and holds the taskbar. The
// running copy lets go of its single-instance mutex once it has given the
// taskbar back; the gap before its process ends is too short to hit here.
TEST_F(Tapwatch, ACopyStartedAsTheRunningOneStopsTakesOver)
{
    PrivateFolder folder;
    ASSERT_TRUE(folder.Create(L"tapwatch-take-over"));
    const std::wstring exe = folder.Path(L"Tapwatch.exe");
    struct Stop {
        const char* name;
        std::function<bool()> run;
    };
    const Stop stops[] = {
        {"-stop has returned", [&] {
             e2e::Process stop;
             DWORD code = 1;
             return stop.Start(exe, L"-stop") && stop.WaitExit(10000, &code) && code == 0;
         }},
        {"its window has gone", [&] {
             HWND running = ::FindWindowW(HOOK_WINDOW_CLASS, nullptr);
             return PostExitKeys() && e2e::WaitUntil([&] { return !::IsWindow(running); });
         }},
    };
    StartTapwatch(exe);
    for (const Stop& stop : stops) {
        SCOPED_TRACE(stop.name);
        e2e::Process next;
        ASSERT_TRUE(next.StartHeld(exe)); // loaded already: it goes on the moment it is let go
        PutFlipdeck(L"OldProc", 0);
        ASSERT_TRUE(stop.run());
        ASSERT_TRUE(next.Resume());
        ASSERT_TRUE(WaitHooked()) << "the copy started as the running one stopped did not hook the taskbar";
        EXPECT_TRUE(next.Running());
        EXPECT_TRUE(m_tapwatch.WaitExit(5000));
        m_tapwatch = std::move(next);
    }

    // One subclass, of the copy that runs now.
    PutFlipdeck(L"Tab", 3);
    m_shell.ClearLog();
    e2e::Tap(m_corner);
    ASSERT_TRUE(folder.WaitForStarts(1));
    EXPECT_EQ(TaskbarButtons(), (std::vector<std::string>{Down(m_corner), POSTED_UP}));
}

TEST_F(Tapwatch, ARestartedTaskbarIsHookedAgain)
{
    PrivateFolder folder;
    ASSERT_TRUE(folder.Create(L"tapwatch-restart"));
    StartTapwatch(folder.Path(L"Tapwatch.exe"));
    PutFlipdeck(L"Tab", 3);
    PutFlipdeck(L"OldProc", 0); // written again once the new taskbar is hooked

    HWND oldTaskbar = m_shell.Taskbar();
    m_shell.Stop();
    ASSERT_FALSE(::IsWindow(oldTaskbar));
    ASSERT_TRUE(m_shell.Start());
    ASSERT_NE(oldTaskbar, m_shell.Taskbar());
    ASSERT_TRUE(WaitHooked()) << "the re-hook timer did not find the new taskbar";
    EXPECT_TRUE(m_tapwatch.Running());

    e2e::Tap(m_corner);
    ASSERT_TRUE(e2e::WaitUntil([&] { return folder.Starts().size() == 1; }));
    EXPECT_EQ(TaskbarButtons(), (std::vector<std::string>{Down(m_corner), POSTED_UP}));

    // Leaving still hands the new taskbar its own procedure back.
    ASSERT_TRUE(StopTapwatch());
    m_shell.ClearLog();
    e2e::Tap(m_corner);
    EXPECT_EQ(TaskbarButtons(), (std::vector<std::string>{Down(m_corner), Up(m_corner)}));
    EXPECT_EQ(folder.Starts(), std::vector<std::string>{"START -m"});
}

TEST_F(Tapwatch, AReadOnlyKeyStillDrivesTheGestures)
{
    PrivateFolder folder;
    ASSERT_TRUE(folder.Create(L"tapwatch-read-only"));
    e2e::ResetSuiteRegistry();
    PutFlipdeck(L"Tab", 3);
    e2e::ReadOnlyRegistryKey readOnly(FLIPDECK_KEY);
    ASSERT_TRUE(readOnly.Applied());
    ASSERT_TRUE(m_tapwatch.Start(folder.Path(L"Tapwatch.exe")));
    ASSERT_TRUE(e2e::WaitForWindow(HOOK_WINDOW_CLASS, HOOK_WINDOW_CLASS));
    // Waiting for input means the window's creation, and the hook, are done.
    ASSERT_TRUE(m_tapwatch.WaitIdle());

    // "Tab and Hold" is missing and cannot be written: the hold uses 2 all the same.
    Hold(m_corner, [&] { return folder.Starts().size() == 1; });
    e2e::Tap(m_corner);
    ASSERT_TRUE(e2e::WaitUntil([&] { return folder.Starts().size() == 2; }));
    EXPECT_EQ(folder.Starts(), (std::vector<std::string>{"START", "START -m"}));
    DWORD value = 0;
    EXPECT_FALSE(e2e::ReadRegistryDword(FLIPDECK_KEY, L"Tab and Hold", &value));
    EXPECT_FALSE(e2e::ReadRegistryDword(FLIPDECK_KEY, L"OldProc", &value));
    EXPECT_TRUE(m_tapwatch.Running());
}

TEST_F(Tapwatch, TurningTheScreenMovesTheCorner)
{
    PrivateFolder folder;
    ASSERT_TRUE(folder.Create(L"tapwatch-turn"));
    StartTapwatch(folder.Path(L"Tapwatch.exe"));
    const SIZE before = e2e::ScreenSize();
    e2e::ScreenSizeChange change;
    ASSERT_TRUE(change.Switch(before.cy, before.cx));
    HWND taskbar = m_shell.Taskbar();
    ASSERT_TRUE(e2e::WaitUntil([&] { return e2e::WindowRect(taskbar).right == before.cy; }));
    ASSERT_TRUE(e2e::WaitForLine(m_shell.LogPath(), "SETTINGCHANGE " + std::to_string(SETTINGCHANGE_RESET)));
    m_shell.ClearLog();

    PutFlipdeck(L"Tab", 2);
    const POINT oldCorner = m_corner;
    const POINT newCorner{before.cy - 5 * m_s, 10 * m_s};
    e2e::Tap(oldCorner);
    e2e::Tap(newCorner);
    ASSERT_TRUE(e2e::WaitUntil([&] { return !folder.Starts().empty(); }));
    EXPECT_EQ(TaskbarButtons(),
              (std::vector<std::string>{Down(oldCorner), Up(oldCorner), Down(newCorner), POSTED_UP}));
    EXPECT_EQ(folder.Starts(), std::vector<std::string>{"START"});
}

// The real task switcher, seen by what it does.
TEST_F(Tapwatch, TapMinimisesTheApplicationInFront)
{
    StartTapwatch();
    StartFront({L"Notes"});
    PutFlipdeck(L"Tab", 3);
    e2e::Tap(m_corner);
    EXPECT_TRUE(e2e::WaitUntil([&] { return e2e::HasLine(m_apps.LinesOf(0), "MINIMIZE"); }, 10000));
}

TEST_F(Tapwatch, DragOutClosesTheApplicationInFront)
{
    StartTapwatch();
    StartFront({L"Notes"});
    PutFlipdeck(L"Gesture", 1);
    DragOut();
    EXPECT_TRUE(e2e::WaitUntil([&] { return !::IsWindow(m_apps.Window(0)); }, 10000));
    EXPECT_TRUE(e2e::HasLine(m_apps.LinesOf(0), "CLOSE"));
}

TEST_F(Tapwatch, HoldOpensTheSwitchersPanel)
{
    StartTapwatch();
    StartFront({L"Notes"});
    HWND panel = nullptr;
    Hold(m_corner, [&] {
        const DWORD pid = ProcessIdNamed(L"Flipdeck.exe");
        const std::vector<HWND> windows = pid ? e2e::WindowsOfProcess(pid) : std::vector<HWND>{};
        panel = windows.empty() ? nullptr : windows.front();
        return panel != nullptr;
    });
    ASSERT_TRUE(panel);
    EXPECT_EQ(e2e::ScreenSize().cx, e2e::WindowRect(panel).right);
    EXPECT_TRUE(::IsWindow(m_apps.Window(0)));
}

} // namespace
