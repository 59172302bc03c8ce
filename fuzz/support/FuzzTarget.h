#pragma once

#include <string_view>

// One fuzz target per fuzz/*.cpp: the file defines FuzzOne, and the shared entry point
// (support/FuzzMain.cpp) feeds it every input libFuzzer makes. Before the first input, the game's
// debug lines are silenced and an in-memory preference store is installed.

// Feeds one input to the parser under test. It must return on any input: a crash, a sanitizer
// report, a hang or a failed FuzzCheck is a fault that libFuzzer saves as a reproducer.
void FuzzOne(std::string_view input);

// Stops the run (abort, so libFuzzer keeps the input) when `holds` is false; `what` names the rule.
void FuzzCheck(bool holds, const char* what);
