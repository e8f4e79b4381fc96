/*
 * Turns records written as plain initialiser lists into the binary layout the exception reader
 * expects, a 32-bit count followed by fixed-size records, and writes them into a folder named
 * after the running test. The count can be given separately from the records, so tests can build
 * lists whose header is wrong.
 */
#pragma once
// Builds "Except.data" bytes and a program folder to hold them.
#include "flipdeck/core/ExceptionList.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

struct ExceptionRecordBytes {
    std::wstring title;
    std::uint32_t hide = 0;
    std::uint32_t minimise = 0;
    std::uint32_t keep = 0;
};

// Lowest byte first, whatever the host's byte order: 0x100 becomes 00 01 00 00.
inline void AppendLittleEndian32(std::string& bytes, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

inline std::string ExceptionBytes(std::int32_t count, std::initializer_list<ExceptionRecordBytes> records)
{
    std::string bytes;
    AppendLittleEndian32(bytes, static_cast<std::uint32_t>(count));
    for (const ExceptionRecordBytes& r : records) {
        // The title field has a fixed size. Zeros fill what a short title leaves, and a title of
        // full length has no terminator.
        std::string title(EXCEPTION_TITLE_UNITS * 2, '\0');
        for (std::size_t i = 0; i < r.title.size() && i < EXCEPTION_TITLE_UNITS; ++i) {
            // Two bytes per character, low byte first; higher bits of a wider wchar_t are dropped.
            title[2 * i] = static_cast<char>(r.title[i] & 0xFF);
            title[2 * i + 1] = static_cast<char>((r.title[i] >> 8) & 0xFF);
        }
        bytes += title;
        AppendLittleEndian32(bytes, r.hide);
        AppendLittleEndian32(bytes, r.minimise);
        AppendLittleEndian32(bytes, r.keep);
    }
    return bytes;
}

inline std::string ExceptionBytes(std::initializer_list<ExceptionRecordBytes> records)
{
    return ExceptionBytes(static_cast<std::int32_t>(records.size()), records);
}

// A fresh folder per test, under the build tree.
inline std::filesystem::path TestFolder()
{
    // Null outside a running test, so TestFolder can be called only from within one.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path folder = std::filesystem::path(SUITE_BINARY_DIR) / "test-output" / "flipdeck_tasks" /
                                   (std::string(info->test_suite_name()) + "." + info->name());
    // A second call in the same test returns the same folder, emptied again.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

inline void WriteFile(const std::filesystem::path& file, const std::string& bytes)
{
    // Replaces earlier content, but does not create missing folders. The stream closes on return,
    // so the bytes can be read back at once.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
