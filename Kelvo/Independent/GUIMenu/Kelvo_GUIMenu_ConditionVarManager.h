#pragma once
// The show/hide decision of a menu object: its condition variables combined by AND, OR or XOR. With
// AND and OR an entry without a variable name counts as met; XOR counts the met entries that have a
// name. A kind forces its object hidden whatever the conditions say (m_bForcedHidden, never read from
// a file and never copied).
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Chunk_Stream;
class Kelvo_GUIMenu_ConditionVar;

enum Kelvo_GUIMenu_LogicalOperator : u32
{
	KELVO_GUIMENU_LOGIC_AND = 0,
	KELVO_GUIMENU_LOGIC_OR = 1,
	KELVO_GUIMENU_LOGIC_XOR = 2,
};

class Kelvo_GUIMenu_ConditionVarManager
{
public:
	Kelvo_GUIMenu_ConditionVarManager() = default;
	~Kelvo_GUIMenu_ConditionVarManager();
	Kelvo_GUIMenu_ConditionVarManager(const Kelvo_GUIMenu_ConditionVarManager&) = delete;
	Kelvo_GUIMenu_ConditionVarManager& operator=(const Kelvo_GUIMenu_ConditionVarManager&) = delete;

	bool IsConditionMet() const;
	// The record: version 0, the operator, a count n and n condition variable records. False for
	// another version, a count whose records cannot fit the stream's data (refused with a load-log line
	// before anything is made), or at the first entry that fails (later entries then stay empty).
	bool ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream);
	// The operator and the entries (a new array), not the forced hiding.
	void Copy(const Kelvo_GUIMenu_ConditionVarManager* pxSource);
	// Destroys the entries; the count becomes 0.
	void DestroyConditionVars();

	u32 m_uNumConditionVars = 0;
	Kelvo_GUIMenu_ConditionVar* m_pxConditionVars = nullptr; // owned
	u32 m_eOperator = KELVO_GUIMENU_LOGIC_AND;				   // Kelvo_GUIMenu_LogicalOperator
	bool m_bForcedHidden = false;
};
