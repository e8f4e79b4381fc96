#pragma once
// Writing a picture as a new, numbered PNG file that never replaces another.
#include <windows.h>

#include <string>

#include "snapframe/ScreenCapture.h"

// Writes an 8-bit RGB PNG to an open file; false on any write failure.
bool WritePng(HANDLE file, const RgbImage& image);

// Creates folder\<prefix>NNN.png with the lowest free number from 1 up, and
// writes the image into it. The full path goes to *path. A number that is
// taken, also by another capture at the same moment, is skipped.
bool SaveNumberedPng(const std::wstring& folder, const std::wstring& prefix, const RgbImage& image,
                     std::wstring* path);
