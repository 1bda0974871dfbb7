#pragma once
// Runs of the executable that several tests look at, made once per test program. Tests that look at
// one run in their own ways (other frames of it, its sound, its output) share it instead of each making
// its own, each keeping its own name and checks. They are named together in the program's cost table
// (a "together" line of Tests/Costs/<program>.txt), so that one shard runs them all and the run is made
// once; split over two shards, each would make it.
#include <string>
#include <vector>

struct Test_ProgramResult;

// Runs vandrels as Test_RunVandrels does, the first time for a list of arguments; a later call with the
// same arguments gives back the first call's result. The result's folder is the run's data folder (its
// log files) and lasts, as do the files its arguments put into Test_SharedRunDir folders, until the test
// program ends.
const Test_ProgramResult& Test_RunVandrelsShared(const std::vector<std::string>& axArgs);

// The folder named xName for a shared run's files (screenshots, sound), the same for the whole program.
std::string Test_SharedRunDir(const std::string& xName);

// Removes the shared runs' folders: the test programs' entry point does when every test passed.
void Test_RemoveSharedRunDirs();
