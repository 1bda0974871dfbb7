#pragma once
// The console's commands: a list in ascending case-insensitive order of name (for listing and prefix
// matching) and a hash tree keyed by the name's key (for lookups). A command is a function taking one
// optional typed parameter; it returns its result and is told whether no parameter was given and
// whether help was asked for.
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"

class Kelvo_CommandConsole_CmdList
{
public:
	enum CMDTYPE : u32
	{
		CMDTYPE_VOID = 0,
		CMDTYPE_BOOL = 1,
		CMDTYPE_INT = 2,
		CMDTYPE_UINT = 3,
		CMDTYPE_FLOAT = 4,
		CMDTYPE_STRING = 5,
		CMDTYPE_WSTRING = 6,
	};

	// Read as the member that matches the command's type.
	union CmdFn
	{
		bool (*pfnVoid)(bool bHelp);
		bool (*pfnBool)(bool bValue, bool bNoParameter, bool bHelp);
		bool (*pfnInt)(int iValue, bool bNoParameter, bool bHelp);
		bool (*pfnUint)(unsigned int uValue, bool bNoParameter, bool bHelp);
		bool (*pfnFloat)(float fValue, bool bNoParameter, bool bHelp);
		bool (*pfnString)(const char* szValue, bool bNoParameter, bool bHelp);
		bool (*pfnWString)(const char16_t* wszValue, bool bNoParameter, bool bHelp);
	};

	struct Node
	{
		const char16_t* wszName; // the caller's text, not copied
		CMDTYPE eType;
		CmdFn xCmdFn;
		Kelvo_CommandConsole::REMOVE eRemove;
		u32 uRestrictions;
		Node* pxNext;
	};

	// False for a null or empty name, a null function, a name (key) already taken by a command or a
	// variable, or no memory.
	static bool Add(const char16_t* wszName, CMDTYPE eType, const CmdFn& rxCmdFn, Kelvo_CommandConsole::REMOVE eRemove,
					u32 uRestrictions);
	// By key; or, with bAcceptPrefixMatches, the first command in list order that begins with the text.
	static Node* Find(const char16_t* wszName, bool bAcceptPrefixMatches);
	static Node* FindByKey(u32 uKey);
	// Runs the command of that name with the parameter text (null or empty: none). False when there is
	// no such command; the command's result goes to pbReturnValue.
	static bool Exec(const char16_t* wszName, const char16_t* wszParameter, bool bHelpReq, bool* pbReturnValue);

	// Removes the REMOVE_AT_RESET commands; everything.
	static void RemoveLevelCommands();
	static void RemoveAll();

	static Node* s_pxRoot;

private:
	static bool Call(const Node& rxNode, const char16_t* wszParameter, bool bHelpReq);
	static void Unlink(Node** ppxLink);
};
