#pragma once
// Conversion of the 8-bit ".inf" texts to UTF-16 in the system's ANSI code page.
#include <string>

class IAnsiCodePage {
public:
    virtual ~IAnsiCodePage() = default;
    virtual std::wstring ToWide(const std::string& text) const = 0;
};

// Windows-1252, the Western code page: the host's stand-in for the system one.
// Bytes the code page leaves unassigned map to the code point of the same value.
class CWindows1252CodePage : public IAnsiCodePage {
public:
    std::wstring ToWide(const std::string& text) const override;
};
