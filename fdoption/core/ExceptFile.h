#pragma once
// "Except.data" as the task switcher reads it: a signed 32-bit little-endian
// count, then that many 532-byte records (a 260-unit UTF-16LE title with its
// terminator, then the hide, minimise and keep flags as 32-bit integers).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ExceptionEntry {
    std::wstring title;
    bool hide = false;
    bool minimise = false;
    bool keep = false;

    bool operator==(const ExceptionEntry& other) const
    {
        return title == other.title && hide == other.hide && minimise == other.minimise && keep == other.keep;
    }
};

constexpr std::size_t EXCEPT_COUNT_BYTES = 4;
constexpr std::size_t EXCEPT_TITLE_UNITS = 260;
constexpr std::size_t EXCEPT_TITLE_MAX = EXCEPT_TITLE_UNITS - 1;  // the last unit is the terminator
constexpr std::size_t EXCEPT_RECORD_BYTES = EXCEPT_TITLE_UNITS * 2 + 3 * 4;
// More records than anyone keeps by hand; a larger file is treated as damaged
// rather than read into memory whole.
constexpr std::size_t EXCEPT_MAX_RECORDS = 10000;
constexpr std::size_t EXCEPT_MAX_FILE_BYTES = EXCEPT_COUNT_BYTES + EXCEPT_MAX_RECORDS * EXCEPT_RECORD_BYTES;

// Titles longer than EXCEPT_TITLE_MAX units are cut to fit.
std::vector<std::uint8_t> EncodeExceptFile(const std::vector<ExceptionEntry>& entries);

enum class ExceptDamage {
    None,
    TooShort,        // not even a whole count
    NegativeCount,   // a count below zero
    MissingRecords,  // the count promises more records than the file holds
    TrailingBytes,   // bytes after the last counted record
};

struct DecodedExceptFile {
    std::vector<ExceptionEntry> entries;  // every complete record, in file order
    ExceptDamage damage = ExceptDamage::None;
    std::int64_t declaredCount = 0;
};

// Reads as far as the complete records go; never trusts the count beyond the data.
DecodedExceptFile DecodeExceptFile(const std::vector<std::uint8_t>& bytes);

// A sentence for the user about what is wrong; empty for ExceptDamage::None.
std::wstring DescribeDamage(const DecodedExceptFile& file);
