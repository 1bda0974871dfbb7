#pragma once
// A level's console-variable entity: a variable that a level declares for itself. When code later
// registers a variable of the same name, the entity hands its registry record over to that code.
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole_VarRepository.h"

class Kelvo_ClientEntity_ConsoleVar
{
public:
	// Gives the existing record of the name to the registrant (its type, data and removal policy)
	// when a console-variable entity still owns it; false otherwise, changing nothing.
	static bool TransferConsoleVarToCode(const char16_t* wszName, Kelvo_CommandConsole_VarRepository::Var::TYPE eType,
										 const Kelvo_CommandConsole_VarRepository::Var::Data& rxData,
										 Kelvo_CommandConsole::REMOVE eRemove);
};
