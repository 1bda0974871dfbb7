#pragma once
// The server half of the third playable character: the registry of its entities, which a level
// transition, the hand power, its port and the hypnosis find it through, and the hand power it uses,
// which its client update reports. It lets the hand go when the hand is no longer active, when the
// port it came from is destroyed, or when the character dies.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"

class Vand_ServerEntity_HandOfZantor;

class Vand_ServerEntity_Wenn : public Vand_ServerEntity_Player
{
public:
	static constexpr u16 CLASSIFICATION = CLASSIFICATION_WENN;
	static constexpr u32 kuHashSize = 4;

	// With GUID 999 a new GUID is drawn.
	explicit Vand_ServerEntity_Wenn(u32 uGuid = NO_GUID);
	~Vand_ServerEntity_Wenn() override;

	// The hand tells the character it steers it: the hand is held and the character reacts.
	void StartUsingHandOfZantor(Vand_ServerEntity_HandOfZantor* pxHand);
	// The held hand is asked to end and let go.
	void StopUsingHandOfZantor();
	// A held hand that has gone inactive is let go; then the player's frame.
	void Update() override;
	// Dying lets the hand go first.
	void MakeDeadByMessage(const Vand_Msg_Damage* pxDamage) override;

	// The hand level its client half shows: 3 while a hand power is in use, else 0.
	s16 GetHandOfZantorLevel() const { return m_pxHoZInstance ? 3 : 0; }

	// The 148-byte update: the player's part, the hand level and whether a hand power is in use.
	void MakeClientUpdateMessage() override;

	static Kelvo_Hashed_List<Vand_ServerEntity_Wenn> s_xList;

	// The hand power this character uses now; not owned.
	Vand_ServerEntity_HandOfZantor* m_pxHoZInstance = nullptr;
};
