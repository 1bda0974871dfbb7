#include "Kelvo/Independent/Entity/Intangible/Kelvo_ClientEntity_ConsoleVar.h"

// No console-variable entity exists until levels create entities, so no record is ever handed over.
bool Kelvo_ClientEntity_ConsoleVar::TransferConsoleVarToCode(const char16_t*, Kelvo_CommandConsole_VarRepository::Var::TYPE,
															 const Kelvo_CommandConsole_VarRepository::Var::Data&,
															 Kelvo_CommandConsole::REMOVE)
{
	return false;
}
