/*
 * Step names are copied into one file-wide list, cleared before each sequence, so a nested
 * recording would wipe the outer one's steps.
 */
#include "Tests/Support/Test_StepRecorder.h"

namespace
{
std::vector<std::string> g_axRecorded;
void Record(const char* szStep) { g_axRecorded.push_back(szStep); }
} // namespace

std::vector<std::string> Test_RecordSteps(void (*pfnSetObserver)(Kelvo_Core::StepObserver), void (*pfnSequence)())
{
	g_axRecorded.clear();
	pfnSetObserver(Record);
	pfnSequence();
	pfnSetObserver(nullptr);
	return g_axRecorded;
}
