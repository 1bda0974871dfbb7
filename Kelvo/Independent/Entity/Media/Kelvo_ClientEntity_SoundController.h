#pragma once
// The client half of a sound controller (classification 14): finds its phonon by GUID in the phonon
// system (the parent trees searched too) and switches it on (3), off (4) or retriggers it (5); the
// cutscene system switches and moves it directly. Made from the level's entity chunk, it switches the
// phonon as its data says (on or off) at once. A GUID that names no phonon makes every operation do
// nothing; messages are handled either way.
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Client.h"

class Kelvo_BE_Cursor;
class Kelvo_Phonon;
class Kelvo_Vector_3;

class Kelvo_ClientEntity_SoundController : public Kelvo_Entity_Client
{
public:
	static constexpr u16 CLASSIFICATION = 14;
	static constexpr u32 kuHashSize = 16;
	static constexpr u16 MSG_ACTIVATE = 3;
	static constexpr u16 MSG_DEACTIVATE = 4;
	static constexpr u16 MSG_TRIGGER = 5;

	// Takes the pending client GUID; reads the activatable head (without an entity), the version and
	// the phonon's GUID, and switches the phonon.
	explicit Kelvo_ClientEntity_SoundController(Kelvo_BE_Cursor& rxCursor);
	~Kelvo_ClientEntity_SoundController() override;

	// 3, 4 and 5 switch or retrigger the phonon; others go to the entity.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	// For the cutscene system: on or off, and the place.
	void Activate(bool bActivate);
	void SetPosition(const Kelvo_Vector_3& xPosition);

	Kelvo_Phonon* FindPhonon() const;

	u32 m_uPhononGuid = NO_GUID;

	static Kelvo_Hashed_List<Kelvo_ClientEntity_SoundController> s_xList;
};
