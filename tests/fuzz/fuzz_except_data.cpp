// "Except.data" on arbitrary bytes, through both of its readers: the task
// switcher's stream reader and the options program's decoder must keep the
// same complete records, and what the decoder keeps must write back and read
// again unchanged.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "fdoption/core/ExceptFile.h"
#include "flipdeck/core/ExceptionList.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

bool Same(const ExceptionRecord& record, const ExceptionEntry& entry)
{
    return record.title == entry.title && record.hide == entry.hide && record.minimise == entry.minimise &&
           record.keep == entry.keep;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::uint8_t> bytes(data, data + size);
    const std::size_t complete = size < EXCEPTION_COUNT_SIZE ? 0 : (size - EXCEPTION_COUNT_SIZE) / EXCEPTION_RECORD_SIZE;

    std::istringstream stream(std::string(bytes.begin(), bytes.end()));
    const std::vector<ExceptionRecord> records = ReadExceptionRecords(stream);
    Check(records.size() <= complete);
    for (const ExceptionRecord& record : records) {
        Check(record.title.size() <= EXCEPTION_TITLE_UNITS);
        Check(record.title.find(L'\0') == std::wstring::npos);
    }

    // The file path of the same reader, as the panel uses it.
    static const std::string file = FuzzFolder() + "/Except.data";
    WriteFuzzFile(file, data, size);
    const std::vector<ExceptionRecord> fromFile = ReadExceptionFile(file);
    Check(fromFile.size() == records.size());

    const DecodedExceptFile decoded = DecodeExceptFile(bytes);
    Check(decoded.entries.size() == records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        Check(Same(records[i], decoded.entries[i]));
        Check(Same(fromFile[i], decoded.entries[i]));
    }
    Check(DescribeDamage(decoded).empty() == (decoded.damage == ExceptDamage::None));
    Check(decoded.damage != ExceptDamage::None || size == 0 ||
          size == EXCEPTION_COUNT_SIZE + records.size() * EXCEPTION_RECORD_SIZE);

    // Writing back what was kept gives a sound file with the same records,
    // except that a title filling its whole field loses its last unit.
    const std::vector<std::uint8_t> written = EncodeExceptFile(decoded.entries);
    Check(written.size() == EXCEPT_COUNT_BYTES + decoded.entries.size() * EXCEPT_RECORD_BYTES);
    const DecodedExceptFile again = DecodeExceptFile(written);
    Check(again.damage == ExceptDamage::None);
    Check(again.entries.size() == decoded.entries.size());
    for (std::size_t i = 0; i < again.entries.size(); ++i) {
        ExceptionEntry expected = decoded.entries[i];
        if (expected.title.size() > EXCEPT_TITLE_MAX)
            expected.title.resize(EXCEPT_TITLE_MAX);
        Check(again.entries[i] == expected);
    }
    return 0;
}
