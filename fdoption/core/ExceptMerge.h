#pragma once
// Joining the user's edits with a list another program saved meanwhile.
#include <vector>

#include "fdoption/core/ExceptFile.h"

// A three-way join by title. base is the list both started from, mine the
// user's list, theirs the file as it is now. What the other program added,
// changed or removed stays so; the user's own additions, changes and removals
// are applied over it, and where both changed one record the user's wins.
// Records of theirs keep their order; the user's new ones follow.
std::vector<ExceptionEntry> MergeExceptLists(const std::vector<ExceptionEntry>& base,
                                             const std::vector<ExceptionEntry>& mine,
                                             const std::vector<ExceptionEntry>& theirs);
