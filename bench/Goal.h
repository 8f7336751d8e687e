#pragma once

// The verdict every goal line ends with, in the same words everywhere, so that tools/bench.sh
// can count the goals that were not met.

inline const char* goalVerdict(bool met)
{
    return met ? "met" : "NOT MET";
}
