/*
 * Turns the console's UTF-16 text into narrow strings that tests can compare, both for its stored
 * lines and for what a single command prints.
 */
#include "Tests/Support/Test_Console.h"

#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"

namespace
{
// Execute is given a plain function without a context argument, so the printed lines gather here.
std::vector<std::string> g_axCaptured;
void Capture(const char16_t* wszText) { g_axCaptured.push_back(Test_Narrow(wszText)); }
} // namespace

std::u16string Test_Widen(const std::string& xText) { return std::u16string(xText.begin(), xText.end()); }

std::string Test_Narrow(const char16_t* wszText)
{
	std::string x;
	for (; *wszText; ++wszText)
		x.push_back(*wszText < 0x100 ? static_cast<char>(*wszText) : '?');
	return x;
}

std::vector<std::string> Test_ConsoleScrollBack()
{
	const char16_t* const* pwszLines = nullptr;
	u32 uFirst = 0, uCount = 0;
	Kelvo_CommandConsole::GetOutputBfrInfo(&pwszLines, &uFirst, &uCount);
	std::vector<std::string> axLines;
	// The lines lie in a ring: the index wraps to 0 after the last slot.
	for (u32 i = 0; i < uCount; ++i)
		axLines.push_back(Test_Narrow(pwszLines[(uFirst + i) % Kelvo_CommandConsole::NUM_OUTPUT_LINES]));
	return axLines;
}

std::vector<std::string> Test_ConsoleRun(const std::string& xLine, bool* pbExecuted, bool* pbReturnValue)
{
	// Without this, output of the previous run would be returned too.
	g_axCaptured.clear();
	const std::u16string xWide = Test_Widen(xLine);
	const bool bExecuted = Kelvo_CommandConsole::Execute(xWide.c_str(), pbReturnValue, Capture);
	if (pbExecuted)
		*pbExecuted = bExecuted;
	return g_axCaptured;
}
