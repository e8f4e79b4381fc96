/*
 * Runs IsStopRequest over a table of command lines: the word counts in either case, in quotes or
 * after another word, but not as a prefix, without its dash or with a slash.
 */
#include <gtest/gtest.h>

#include "tapwatch/core/CommandLine.h"

namespace {

TEST(CommandLine, OnlyTheStopWordStops)
{
    const struct {
        const wchar_t* line;
        bool stops;
    } cases[] = {
        {L"-stop", true},
        {L"  -STOP\t", true},
        {L"\"-stop\"", true},
        {L"-x -stop", true},
        {L"", false},
        {L"-stopped", false},
        {L"stop", false},
        {L"/stop", false},
        {L"\"-stop now\"", false},
        {L"\"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsStopRequest(c.line), c.stops) << '[' << testing::PrintToString(std::wstring(c.line)) << ']';
}

} // namespace
