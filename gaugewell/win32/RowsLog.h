#pragma once
// When the environment names a file in GAUGEWELL_ROWS_LOG, the list writes its
// rows there after each merge and whenever the sampler is held or let go, and
// the last message shown about a process beside it (".warning"): the
// end-to-end tests cannot read a custom-drawn list or a skinned box otherwise.
#include <string>

#include "gaugewell/core/ProcessListModel.h"

void WriteRowsLog(const CProcessListModel& model, bool samplerPaused);
void WriteWarningLog(const std::wstring& text);
