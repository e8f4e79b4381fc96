/*
 * Runs a three-way merge of exception lists through a table of cases. Each case gives the list
 * both sides started from, the user's edited list, the list another program has saved meanwhile,
 * and the expected result. Entries are matched by title: a change made on one side survives, a
 * change beats a removal, and the user's version wins when both sides changed the same title.
 */
#include <gtest/gtest.h>

#include "fdoption/core/ExceptMerge.h"

namespace {

using List = std::vector<ExceptionEntry>;

std::string Describe(const List& entries)
{
    std::string text;
    // Flags print as digits in the order hide, minimise, keep, so calc below shows as [Calculator
    // 001].
    for (const ExceptionEntry& e : entries)
        text += "[" + std::string(e.title.begin(), e.title.end()) + " " + std::to_string(e.hide) +
                std::to_string(e.minimise) + std::to_string(e.keep) + "]";
    return text;
}

TEST(ExceptMerge, KeepsWhatTheOtherProgramSavedAndAppliesTheUsersEditsOverIt)
{
    const ExceptionEntry calc{L"Calculator", false, false, true};
    const ExceptionEntry calcHidden{L"Calculator", true, false, false};
    const ExceptionEntry calcMinimised{L"Calculator", false, true, false};
    const ExceptionEntry notes{L"Notes", true, false, false};
    const ExceptionEntry first{L"FromFirst", true, false, false};
    const ExceptionEntry second{L"FromSecond", false, true, false};
    // Same flags as calc under another title, which the merge sees as one entry removed and
    // another added.
    const ExceptionEntry renamed{L"Calc", false, false, true};

    struct Case {
        const char* name;
        List base, mine, theirs, merged;
    };
    // Order counts in the comparison: surviving entries keep their place in the other program's
    // list, and those it lacks go to the end. In the rename case calc drops out of {calc, notes,
    // first} and renamed is appended, giving {notes, first, renamed}.
    const std::vector<Case> cases{
        {"both added", {calc}, {calc, second}, {calc, first}, {calc, first, second}},
        {"nobody changed anything", {calc, notes}, {calc, notes}, {calc, notes}, {calc, notes}},
        {"they removed, I left it", {calc, notes}, {calc, notes}, {calc}, {calc}},
        {"I removed, they left it", {calc, notes}, {notes}, {calc, notes, first}, {notes, first}},
        {"I removed, they changed it: theirs stays", {calc}, {}, {calcHidden}, {calcHidden}},
        {"they changed it, I left it", {calc}, {calc}, {calcHidden}, {calcHidden}},
        {"both changed it: mine wins", {calc}, {calcMinimised}, {calcHidden}, {calcMinimised}},
        {"I changed it, they removed it: mine comes back", {calc, notes}, {calcMinimised, notes}, {notes},
         {notes, calcMinimised}},
        {"I renamed it", {calc, notes}, {renamed, notes}, {calc, notes, first}, {notes, first, renamed}},
        {"both added the same title: mine wins", {}, {second}, {ExceptionEntry{L"FromSecond", true, true, true}},
         {second}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const List merged = MergeExceptLists(c.base, c.mine, c.theirs);
        EXPECT_EQ(c.merged, merged) << Describe(merged);
    }
}

}  // namespace
