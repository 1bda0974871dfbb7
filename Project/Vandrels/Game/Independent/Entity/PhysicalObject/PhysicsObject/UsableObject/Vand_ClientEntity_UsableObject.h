#pragma once
// The client half of an object a character can use (a lever, a pickup, an interactive object): what
// the character's input reads of it while the server names it as the character's use target. Its
// server twin's client update sets the auto-use flag, under which a character uses the object
// without pressing use. Found by GUID in its class list. The object's body, messages and update come
// with the game objects.
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Client.h"

class Vand_ClientEntity_Actor;

class Vand_ClientEntity_UsableObject : public Kelvo_Entity_Client
{
public:
	static constexpr u32 kuHashSize = 4;
	static constexpr u16 CLASSIFICATION = 0x8004;
	// m_uUsableFlags, from the top bit; the 31 low bits are spare.
	static constexpr u32 kuAutoUse = 0x80000000u;
	// The animation-table entry a character plays when it starts using the object.
	static constexpr u32 kuUseAnim = 124;

	explicit Vand_ClientEntity_UsableObject(u32 uGuid);
	~Vand_ClientEntity_UsableObject() override;

	// The animation the actor plays as it starts the use; 0 for none.
	virtual u32 GetUseAnimID(const Vand_ClientEntity_Actor*) const { return kuUseAnim; }
	bool IsAutoUse() const { return (m_uUsableFlags & kuAutoUse) != 0; }
	void SetAutoUse(bool bAutoUse) { m_uUsableFlags = bAutoUse ? m_uUsableFlags | kuAutoUse : m_uUsableFlags & ~kuAutoUse; }

	// The live object with the GUID, or null (999 included).
	static Vand_ClientEntity_UsableObject* FindEntity(u32 uGuid);

	u32 m_uUsableFlags = 0;

	static Kelvo_Hashed_List<Vand_ClientEntity_UsableObject> s_xList;
};
