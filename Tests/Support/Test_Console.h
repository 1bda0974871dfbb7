#pragma once
// The developer console seen as text: its scroll-back and the output of a line, as narrow strings.
#include <string>
#include <vector>

// The console's scroll-back, oldest line first.
std::vector<std::string> Test_ConsoleScrollBack();
// Runs a line through the console and gives back what it printed to its caller.
std::vector<std::string> Test_ConsoleRun(const std::string& xLine, bool* pbExecuted = nullptr,
										 bool* pbReturnValue = nullptr);
std::u16string Test_Widen(const std::string& xText);
std::string Test_Narrow(const char16_t* wszText);
