#pragma once
// The exception file's disk access on Win32: write-through writes and a
// one-step replace, so the old file survives any failure.
#include "fdoption/core/ExceptStore.h"

class CWin32ExceptFiles : public IExceptFiles {
public:
    ReadResult ReadAll(const std::wstring& path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes) override;
    bool WriteAll(const std::wstring& path, const std::vector<std::uint8_t>& bytes) override;
    bool Replace(const std::wstring& source, const std::wstring& target) override;
    void Remove(const std::wstring& path) override;
    std::wstring LastErrorText() override;
    bool LastFailureMayPass() override { return m_mayPass; }
    void Pause(unsigned milliseconds) override;

private:
    void Failed(unsigned long error, bool mayPass);

    unsigned long m_lastError = 0;
    bool m_mayPass = false;
};
