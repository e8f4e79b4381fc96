#include "flipdeck/core/ExceptionList.h"

#include "flipdeck/core/WindowSystem.h"
#include "kit/core/BusyRetry.h"

#include <array>
#include <cstdint>
#include <fstream>

namespace {

std::uint32_t ReadLittleEndian32(const unsigned char* bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

bool ReadExactly(std::istream& in, unsigned char* buffer, std::size_t size)
{
    in.read(reinterpret_cast<char*>(buffer), static_cast<std::streamsize>(size));
    return static_cast<std::size_t>(in.gcount()) == size;
}

ExceptionRecord DecodeRecord(const unsigned char* bytes)
{
    ExceptionRecord record;
    // A title that fills all its units without a terminator ends with the field.
    for (std::size_t i = 0; i < EXCEPTION_TITLE_UNITS; ++i) {
        const auto unit = static_cast<wchar_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        if (unit == 0)
            break;
        record.title.push_back(unit);
    }
    const unsigned char* flags = bytes + EXCEPTION_TITLE_UNITS * 2;
    record.hide = ReadLittleEndian32(flags) != 0;
    record.minimise = ReadLittleEndian32(flags + 4) != 0;
    record.keep = ReadLittleEndian32(flags + 8) != 0;
    return record;
}

}  // namespace

std::vector<ExceptionRecord> ReadExceptionRecords(std::istream& in)
{
    std::vector<ExceptionRecord> records;
    std::array<unsigned char, EXCEPTION_RECORD_SIZE> buffer{};
    if (!ReadExactly(in, buffer.data(), EXCEPTION_COUNT_SIZE))
        return records;
    const auto count = static_cast<std::int32_t>(ReadLittleEndian32(buffer.data()));
    // Records are read one at a time, so a hostile count costs nothing beyond the file.
    for (std::int32_t i = 0; i < count; ++i) {
        if (!ReadExactly(in, buffer.data(), EXCEPTION_RECORD_SIZE))
            break;
        records.push_back(DecodeRecord(buffer.data()));
    }
    return records;
}

std::vector<ExceptionRecord> ReadExceptionFile(const std::filesystem::path& file)
{
    std::vector<ExceptionRecord> records;
    TryReadExceptionFile(file, records);
    return records;
}

bool TryReadExceptionFile(const std::filesystem::path& file, std::vector<ExceptionRecord>& records)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    records = ReadExceptionRecords(in);
    return true;
}

std::vector<ExceptionRecord> LoadExceptionList(WindowSystem& windows)
{
    // The options program saves by renaming a new file into place, and the file
    // can be held for a moment after that; an open refused while another program
    // holds the file is tried again, so a passing save never reads as an empty list.
    const std::wstring path = windows.ProgramFolder() + EXCEPTION_FILE_NAME;
    std::vector<ExceptionRecord> records;
    TryWhileBusy([&] { return TryReadExceptionFile(std::filesystem::path(path), records); },
                 [&] { return windows.FileHeldByAnother(path); },
                 [&](unsigned milliseconds) { windows.Pause(milliseconds); }, EXCEPTION_RETRY_TOTAL_MS);
    return records;
}
