// Feeds the developer console arbitrary lines, as the menus' console bindings and the executable's
// --exec lines bring them: the first byte picks the form (8-bit text through the executable's reader,
// which widens UTF-8, or 16-bit characters as the menus hand them over, big-endian pairs), the rest is
// the line. The console knows its built-in commands and a command and a variable of every type, so
// that each line's name and parameter are parsed as far as they go; the sanitizers catch any read
// or write past the line or the console's buffers.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Fuzz/Fuzz_Folders.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole_CmdList.h"
#include "Kelvo/Wii/Main/Kelvo_Wii_ExecLines.h"

namespace
{
typedef Kelvo_CommandConsole_CmdList CmdList;
typedef Kelvo_CommandConsole Console;

bool g_b = false;
int g_i = 0;
unsigned int g_u = 0;
float g_f = 0.0f;

bool TakeBool(bool, bool, bool) { return true; }
bool TakeInt(int, bool, bool) { return true; }
bool TakeUint(unsigned int, bool, bool) { return true; }
bool TakeFloat(float, bool, bool) { return true; }
bool TakeString(const char*, bool, bool) { return true; }
bool TakeWString(const char16_t*, bool, bool) { return true; }
bool TakeNothing(bool) { return true; }
void Drop(const char16_t*) {}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	Console::EarlyInitialise();
	const Console::REMOVE eKeep = Console::REMOVE_AT_SHUTDOWN;
	CmdList::Add(u"F.Void", CmdList::CMDTYPE_VOID, CmdList::CmdFn{.pfnVoid = TakeNothing}, eKeep, 0);
	CmdList::Add(u"F.Bool", CmdList::CMDTYPE_BOOL, CmdList::CmdFn{.pfnBool = TakeBool}, eKeep, 0);
	CmdList::Add(u"F.Int", CmdList::CMDTYPE_INT, CmdList::CmdFn{.pfnInt = TakeInt}, eKeep, 0);
	CmdList::Add(u"F.Uint", CmdList::CMDTYPE_UINT, CmdList::CmdFn{.pfnUint = TakeUint}, eKeep, 0);
	CmdList::Add(u"F.Float", CmdList::CMDTYPE_FLOAT, CmdList::CmdFn{.pfnFloat = TakeFloat}, eKeep, 0);
	CmdList::Add(u"F.String", CmdList::CMDTYPE_STRING, CmdList::CmdFn{.pfnString = TakeString}, eKeep, 0);
	CmdList::Add(u"F.WString", CmdList::CMDTYPE_WSTRING, CmdList::CmdFn{.pfnWString = TakeWString}, eKeep, 0);
	Console::AddVar(u"V.Bool", &g_b, eKeep, 0);
	Console::AddVar(u"V.Int", &g_i, -100, 100, eKeep, 0);
	Console::AddVar(u"V.Uint", &g_u, 0u, 1000u, eKeep, 0);
	Console::AddVar(u"V.Float", &g_f, -1.0f, 1.0f, eKeep, 0);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uSize)
{
	Fuzz_StartInput();
	if (uSize < 1 || uSize > 4096)
		return 0;
	if (pucData[0] & 1)
	{
		// Exactly the line and its terminator.
		const std::string xLine(reinterpret_cast<const char*>(pucData + 1), uSize - 1);
		Kelvo_Wii_ExecLines::Run(xLine.c_str());
		return 0;
	}
	std::u16string xLine;
	for (size_t i = 1; i + 1 < uSize; i += 2)
		xLine.push_back(char16_t(pucData[i] << 8 | pucData[i + 1]));
	Console::Execute(xLine.c_str(), nullptr, Drop);
	return 0;
}
