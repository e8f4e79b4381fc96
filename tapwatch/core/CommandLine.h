#pragma once
// Tapwatch's one switch. Everything else on its command line is ignored.
#include <string_view>

constexpr wchar_t STOP_SWITCH[] = L"-stop";

// True when one of the command line's words (quotes stripped) is "-stop", in
// any case.
bool IsStopRequest(std::wstring_view commandLine);
