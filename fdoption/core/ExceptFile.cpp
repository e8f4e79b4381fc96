/*
 * Converts the exception list to and from the bytes of Except.data and words any damage found for
 * the user. Encoding fills a zeroed buffer with the count and the fixed-size records; decoding
 * takes only as many records as both the count and the data allow, and notes a mismatch in damage
 * instead of failing. Numbers are put together byte by byte, so the layout does not depend on the
 * machine's byte order.
 */
#include "fdoption/core/ExceptFile.h"

namespace {

void PutLittleEndian32(std::uint8_t* out, std::uint32_t value)
{
    out[0] = static_cast<std::uint8_t>(value);
    out[1] = static_cast<std::uint8_t>(value >> 8);
    out[2] = static_cast<std::uint8_t>(value >> 16);
    out[3] = static_cast<std::uint8_t>(value >> 24);
}

std::uint32_t GetLittleEndian32(const std::uint8_t* in)
{
    return static_cast<std::uint32_t>(in[0]) | (static_cast<std::uint32_t>(in[1]) << 8) |
           (static_cast<std::uint32_t>(in[2]) << 16) | (static_cast<std::uint32_t>(in[3]) << 24);
}

// out must point to EXCEPT_RECORD_BYTES bytes that are already zero, since unused title units are
// not written here.
void EncodeRecord(const ExceptionEntry& entry, std::uint8_t* out)
{
    // The cap of 259 units keeps the last one free for the terminator: a title of 300 units fills
    // bytes 0 to 517, bytes 518 and 519 stay zero, and the flags begin at byte 520.
    const std::size_t units = entry.title.size() < EXCEPT_TITLE_MAX ? entry.title.size() : EXCEPT_TITLE_MAX;
    for (std::size_t i = 0; i < units; ++i) {
        const auto unit = static_cast<std::uint16_t>(entry.title[i]);
        out[2 * i] = static_cast<std::uint8_t>(unit);
        out[2 * i + 1] = static_cast<std::uint8_t>(unit >> 8);
    }
    // The rest of the title field, the terminator included, stays zero.
    std::uint8_t* flags = out + EXCEPT_TITLE_UNITS * 2;
    PutLittleEndian32(flags, entry.hide ? 1 : 0);
    PutLittleEndian32(flags + 4, entry.minimise ? 1 : 0);
    PutLittleEndian32(flags + 8, entry.keep ? 1 : 0);
}

ExceptionEntry DecodeRecord(const std::uint8_t* in)
{
    ExceptionEntry entry;
    // The bound ends a title that has no terminator; it then comes back with all 260 units.
    for (std::size_t i = 0; i < EXCEPT_TITLE_UNITS; ++i) {
        const auto unit = static_cast<std::uint16_t>(in[2 * i] | (in[2 * i + 1] << 8));
        if (unit == 0)
            break;
        entry.title.push_back(static_cast<wchar_t>(unit));
    }
    const std::uint8_t* flags = in + EXCEPT_TITLE_UNITS * 2;
    // Any nonzero value counts as set, so a flag stored as 5 is written back as 1.
    entry.hide = GetLittleEndian32(flags) != 0;
    entry.minimise = GetLittleEndian32(flags + 4) != 0;
    entry.keep = GetLittleEndian32(flags + 8) != 0;
    return entry;
}

}  // namespace

std::vector<std::uint8_t> EncodeExceptFile(const std::vector<ExceptionEntry>& entries)
{
    // Two entries give 4 + 2 * 532 = 1068 bytes.
    std::vector<std::uint8_t> bytes(EXCEPT_COUNT_BYTES + entries.size() * EXCEPT_RECORD_BYTES, 0);
    PutLittleEndian32(bytes.data(), static_cast<std::uint32_t>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i)
        EncodeRecord(entries[i], bytes.data() + EXCEPT_COUNT_BYTES + i * EXCEPT_RECORD_BYTES);
    return bytes;
}

DecodedExceptFile DecodeExceptFile(const std::vector<std::uint8_t>& bytes)
{
    DecodedExceptFile file;
    // A file of no bytes is an empty list, not damage; one to three bytes are TooShort.
    if (bytes.empty())
        return file;
    if (bytes.size() < EXCEPT_COUNT_BYTES) {
        file.damage = ExceptDamage::TooShort;
        return file;
    }
    file.declaredCount = static_cast<std::int32_t>(GetLittleEndian32(bytes.data()));
    // The division drops an incomplete last record: 1100 bytes hold (1100 - 4) / 532 = 2 records,
    // with 32 bytes over.
    const std::size_t present = (bytes.size() - EXCEPT_COUNT_BYTES) / EXCEPT_RECORD_BYTES;
    std::size_t wanted = 0;
    if (file.declaredCount < 0)
        file.damage = ExceptDamage::NegativeCount;
    else
        wanted = static_cast<std::size_t>(file.declaredCount);
    // A negative count leaves wanted at 0, so no record is read whatever follows it.
    const std::size_t count = wanted < present ? wanted : present;
    file.entries.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        file.entries.push_back(DecodeRecord(bytes.data() + EXCEPT_COUNT_BYTES + i * EXCEPT_RECORD_BYTES));
    // One kind of damage is reported, and an earlier finding stands. With 1100 bytes, a count of 3
    // gives MissingRecords and a count of 2 gives TrailingBytes, as 1100 exceeds 1068.
    if (file.damage == ExceptDamage::None) {
        if (wanted > present)
            file.damage = ExceptDamage::MissingRecords;
        else if (bytes.size() > EXCEPT_COUNT_BYTES + count * EXCEPT_RECORD_BYTES)
            file.damage = ExceptDamage::TrailingBytes;
    }
    return file;
}

std::wstring DescribeDamage(const DecodedExceptFile& file)
{
    // Counts the entries still in file, so call this before moving them out.
    const std::wstring kept = std::to_wstring(file.entries.size());
    switch (file.damage) {
    case ExceptDamage::None:
        return L"";
    case ExceptDamage::TooShort:
        return L"Except.data is damaged: it is too short to hold a record count.";
    case ExceptDamage::NegativeCount:
        return L"Except.data is damaged: its record count is negative.";
    case ExceptDamage::MissingRecords:
        return L"Except.data is damaged: it announces " + std::to_wstring(file.declaredCount) +
               L" records but holds only " + kept + L" complete ones.";
    case ExceptDamage::TrailingBytes:
        return L"Except.data is damaged: it holds data after its " + kept + L" records.";
    }
    return L"";
}
