#pragma once
// The client twin of a level's console variable (classification 74): a boolean, integer or float that
// the level names and the console, menus and code read while the level runs. The twin registers the
// variable with its own data as the storage, applies the changes of message 88 (set, add, multiply,
// toggle) within the variable's limits, and on destruction hands the variable to another entity of the
// same name or removes it. When code registers a name such an entity owns, the variable is handed over
// to the code's storage (TransferConsoleVarToCode).
//
// Its record is the stream record the server twin writes: the version, the server entity's stream
// part (skipped here), the type, the name (its length counting the zero, the bytes, padding to a
// multiple of 4 of the stream's position), from version 1 the tracked GUID (skipped) and the flags.
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Client.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole_VarRepository.h"

class Kelvo_Chunk_Stream;
struct Kelvo_Message_Change_ConsoleVar;

class Kelvo_ClientEntity_ConsoleVar : public Kelvo_Entity_Client
{
public:
	static constexpr u16 CLASSIFICATION = 74;
	static constexpr u32 kuHashSize = 16;
	// Characters of the name given to the console.
	static constexpr u32 kuMaxWideName = 256;

	// The repository's types for these three; any other is invalid here.
	enum TYPE : s32
	{
		TYPE_INVALID = -1,
		TYPE_BOOL = 0,
		TYPE_INT = 1,
		TYPE_FLOAT = 2,
	};

	explicit Kelvo_ClientEntity_ConsoleVar(u32 uGuid);
	// Hands the variable it owns to another entity of the name, or removes it from the console.
	~Kelvo_ClientEntity_ConsoleVar() override;
	// The twin read from the record, its variable registered.
	static Kelvo_ClientEntity_ConsoleVar* Create(u32 uGuid, Kelvo_Chunk_Stream& rxStream);

	// 88 changes the variable (and is handled with or without a payload); others go to the entity.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	// A name length the stream does not hold marks the stream failed, registering nothing.
	void ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream);

	// Registers the variable, or adopts the one registered under the name (copying its value when not
	// the owner); nothing without a type or a name.
	void AddConsoleVar();
	// The repository's record for a new variable of the type over this entity's data, which it sets
	// to false, 0 or 0.0; an empty record for an invalid type.
	Kelvo_CommandConsole_VarRepository::Var::Data GetDefaultData(TYPE eType);
	void HandleMessage_Change(const Kelvo_Message_Change_ConsoleVar* pxChange);

	// Gives the variable of the hash, with the data word, to the first live entity of that hash that
	// does not own it and has a name and a type; false when there is none.
	static bool TransferConsoleVar(u32 uHash, u32 uDataWord);
	// Gives the existing record of the name to the registrant (its type, data and removal policy)
	// when a console-variable entity still owns it; false otherwise, changing nothing.
	static bool TransferConsoleVarToCode(const char16_t* wszName, Kelvo_CommandConsole_VarRepository::Var::TYPE eType,
										 const Kelvo_CommandConsole_VarRepository::Var::Data& rxData,
										 Kelvo_CommandConsole::REMOVE eRemove);
	// The live twin of the GUID, or null.
	static Kelvo_ClientEntity_ConsoleVar* FindLive(u32 uGuid);

	// The type of a repository variable as this class names it.
	static TYPE TypeOf(Kelvo_CommandConsole_VarRepository::Var::TYPE eVarType);
	// Rounds half away from zero; false for a value that is not a number.
	static bool RoundHalfAway(f64 dValue, f64& rdRounded);

	const char* GetVarName() const { return m_szVarName; }
	u32 GetVarNameHash() const { return m_uVarNameHash; }
	bool OwnsConsoleVar() const { return m_bOwnsConsoleVar; }
	TYPE GetType() const { return m_eType; }
	u32 GetFlags() const { return m_uFlags; }
	u32 GetDataWord() const { return m_uDataWord; }

	static Kelvo_Hashed_List<Kelvo_ClientEntity_ConsoleVar> s_xList;

private:
	// The name's characters of at most L bytes (zero-terminated at L), its padding, and its hash.
	bool ReadName(Kelvo_Chunk_Stream& rxStream, u32 uLength);
	// The repository variable under this entity's name hash, or null.
	Kelvo_CommandConsole_VarRepository::Var* FindVar() const;
	// Removes the variable from the console under the name it is filed under.
	void RemoveVar() const;

	char* m_szVarName = nullptr; // owned
	u32 m_uVarNameHash = 0;
	bool m_bOwnsConsoleVar = false;
	TYPE m_eType = TYPE_INVALID;
	union
	{
		bool m_bData;
		s32 m_iData;
		f32 m_fData;
		u32 m_uDataWord = 0;
	};
	u32 m_uFlags = 0;
};
