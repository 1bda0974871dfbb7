#pragma once
// The console's variables: typed pieces of their registrants' own storage, which the console, the
// debug-variable menu and the GUI menus read and write. Records are kept in ascending
// case-insensitive order of full name (for listing and the menu's categories) and in a hash tree
// keyed by the name's key (for lookups). Sets from text carry the range checks and print the same
// messages whether they come from a typed line or from a menu.
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"

class Kelvo_CommandConsole_VarRepository
{
public:
	class Var
	{
	public:
		enum TYPE : s32
		{
			TYPE_INVALID = -1,
			TYPE_BOOL = 0,
			TYPE_INT = 1, // signed and unsigned alike
			TYPE_FLOAT = 2,
			TYPE_STRING = 3,
		};

		// The storage word holds a pointer, so on this host it is as wide as one; the other three
		// words are 32-bit.
		struct Data
		{
			union
			{
				bool* pbData;
				int* piData;
				float* pfData;
				char16_t* wszData;
				uintptr_t uPtrVal; // zero: no storage
			};
			union
			{
				int iLowerLimit;
				float fLowerLimit;
			};
			union
			{
				int iUpperLimit;
				float fUpperLimit;
				u32 uBfrSize; // strings: capacity in characters, terminator included
			};
			u32 uRestrictions;
		};

		// Takes ownership of the full name and links the record into the sorted list.
		Var(char16_t* wszFullName, TYPE eType, Kelvo_CommandConsole::REMOVE eRemove, const Data& rxData);
		~Var();
		Var(const Var&) = delete;
		Var& operator=(const Var&) = delete;

		char16_t* m_wszName;
		char* m_szDesc; // none is ever given
		bool m_bReadOnly;
		bool* m_pbModified; // when set, a set that changes the value writes true through it
		TYPE m_eType;
		Kelvo_CommandConsole::REMOVE m_eRemove;
		Data m_xData;
		Var* m_pxNext;
	};

	// False for a null or empty name, no storage, a string without room for its terminator, a name
	// (key) already taken, or no memory. A name already held by a variable is handed to the level's
	// console-variable entity that owns it, unless the registrant is such an entity itself.
	static bool Add(const char16_t* wszName, Var::TYPE eType, const Var::Data& rxData,
					Kelvo_CommandConsole::REMOVE eRemove, bool bConsoleVarEntity);
	// Null when missing; an empty name or a zero key finds nothing.
	static Var* Find(const char* szName);
	static Var* Find(const char16_t* wszName);
	static Var* Find(u32 uKey);

	// Reads by narrow name: false, 0, 0.0 or null when missing or of another type.
	static bool GetBoolValue(const char* szName);
	static int GetIntValue(const char* szName);
	static float GetFloatValue(const char* szName);
	static const char16_t* GetUnicodeStringValue(const char* szName);
	// Writes by narrow name, through the same text path as a console line; true only when accepted.
	static bool SetBoolValue(const char* szName, bool bValue);
	static bool SetIntValue(const char* szName, int iValue);
	static bool SetFloatValue(const char* szName, float fValue);
	static bool SetUnicodeStringValue(const char* szName, const char16_t* wszValue);

	// True when a writable variable of that name exists; whether the value was accepted goes to
	// pbSetOK. Refusals are printed on the console.
	static bool SetValue(const char16_t* wszName, const char16_t* wszValue, bool* pbSetOK);
	// The variable's allowed values, as "Help" and a refused set print them.
	static void PrintAllowedRange(const Var& rxVar);

	static bool Remove(const char16_t* wszName);
	// Removes the REMOVE_AT_RESET variables; everything.
	static void RemoveLevelVariables();
	static void RemoveAll();

	// The full name a variable of the name is filed under: the name, or "Unclassified." and the name
	// when it has no '.'. Allocated with new[]; null without memory.
	static char16_t* MakeFullName(const char16_t* wszName);

	static Var* s_pxRoot;

private:
	static void Unlink(Var** ppxLink);
	static bool SetByNarrowName(const char* szName, const char16_t* wszValue);
};
