#pragma once
// The options window's class and control ids; the end-to-end tests find the
// controls by these.
#include <windows.h>

constexpr wchar_t OPTIONS_WINDOW_CLASS[] = L"FDOptionWnd";
constexpr wchar_t OPTIONS_WINDOW_TITLE[] = L"FD Option";

// Held by the running copy: whoever creates it first is the one copy.
constexpr wchar_t OPTIONS_INSTANCE_MUTEX[] = L"FDOption.Running";
// Set by the running copy once its window is there to receive a handed-over title.
constexpr wchar_t OPTIONS_READY_EVENT[] = L"FDOption.Ready";

// Sent to a running instance by a second start: take "Task Ignore" and come forward.
constexpr UINT WM_OPTIONS_TAKE_TASK = WM_APP + 1;

enum OptionsControlId : int {
    IDC_OPTIONS_TAB = 1000,
    IDC_OPTIONS_SAVE = 1001,
    IDC_OPTIONS_CLOSE = 1002,
    IDC_EXCEPT_LIST = 1100,
    IDC_EXCEPT_TITLE_LABEL = 1101,
    IDC_EXCEPT_TITLE = 1102,
    IDC_EXCEPT_HIDE = 1103,
    IDC_EXCEPT_MINIMISE = 1104,
    IDC_EXCEPT_KEEP = 1105,
    IDC_EXCEPT_ADD = 1106,
    IDC_EXCEPT_REMOVE = 1107,
    IDC_PANEL_LABEL = 1200,
    IDC_PANEL_FIRST_CHECK = 1201,  // five check boxes in the order of the settings
    IDC_GESTURE_LABEL = 1300,
    IDC_GESTURE_FIRST_NAME = 1301,   // three names
    IDC_GESTURE_FIRST_COMBO = 1311,  // three drop-down lists
};
