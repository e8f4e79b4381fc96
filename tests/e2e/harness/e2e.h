#pragma once
// What the end-to-end drivers share, one header per concern: folders and files,
// waits, processes, windows, the stand-in programs, input, the screen and the
// registry. Every wait polls a condition against a deadline; nothing sleeps
// blindly.
#include "Files.h"
#include "Input.h"
#include "Process.h"
#include "ProgramCopy.h"
#include "Registry.h"
#include "Screen.h"
#include "StandIns.h"
#include "Waits.h"
#include "WindowLookup.h"
