#pragma once
// The server half of an interactive object (classification 0x8013): a usable object that a playable
// character operates through a use animation (a lever, a switch, a machine). It says which characters
// may use it (a mask, bit i for the character of classification 0x8009 + i: Jorv, Tovik, Wenn,
// Tillow, Halda), where the user stands and faces (a use origin in the object's frame with a radius
// and a heading tolerance), the animation each character plays on it and the object's own animation
// for each, and the sounds at the start and the end of a use.
//
// A use runs as the user's use move: Use starts the move (0x8034), the move triggers the object at its
// contact (5: the use sound, event 2, the user's event 10002 + 2i, the object's animation, and the
// object switched off but left visible and updating) and reports its end (124: the done sound, event
// 12, the user's event 10003 + 2i, the user forgotten). Only an activation (3) makes it usable again,
// with its reset animation. Each sound reaches the clients once, with the next client update.
//
// Level record, version 2: the version word, the usable object's record, the two sound hashes, then
// (from version 1) the mask, five pairs of player and object animation hashes (the player ones
// dropped in version 1), the reset animation, the user, the flag word, the origin offset, angle,
// radius and tolerance.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/UsableObject/Vand_ServerEntity_UsableObject.h"

class Vand_ServerEntity_Interactive : public Vand_ServerEntity_UsableObject
{
public:
	static constexpr u16 CLASSIFICATION = 0x8013;
	static constexpr u32 kuHashSize = 32;
	static constexpr u32 kuChunkVersion = 2;
	static constexpr u32 kuNumVandrels = 5;
	static constexpr u16 kusFirstVandrelClassification = 0x8009;
	static constexpr u32 kuAllVandrels = 0x1F;
	static constexpr u32 kuTillowIndex = 3;
	// m_uInteractiveFlags, from the top bit; the rest are kept as read.
	static constexpr u32 kuDontMoveUser = 0x80000000u;
	static constexpr u32 kuUseSoundShouldPlay = 0x40000000u;
	static constexpr u32 kuDoneSoundShouldPlay = 0x20000000u;
	static constexpr u32 kuOnlyIfUserOnGround = 0x10000000u;
	// The end of a use move, and the events of a use.
	static constexpr u16 MSG_USE_FINISHED = 124;
	static constexpr u16 kusEventFinished = 12;
	static constexpr u16 kusEventVandrelTriggered = 10002; // + 2 x character
	static constexpr u16 kusEventVandrelFinished = 10003;  // + 2 x character
	static constexpr f32 kfDefaultUseRadius = 5.0f;
	static constexpr f32 kfDefaultUseAngleTolerance = 0.7853982f;

	// Every character, the defaults' radius and tolerance, no user. A GUID of 999 takes a new run-time
	// GUID (the GUID builds the entity only where this class is the most derived).
	explicit Vand_ServerEntity_Interactive(u32 uGuid = NO_GUID);
	~Vand_ServerEntity_Interactive() override;

	// The factory's row for 0x8013.
	static Kelvo_Entity_Server* CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData);
	// A run-time object with an externally controlled body, its first client update sent.
	static Vand_ServerEntity_Interactive* Create();

	// 124 runs OnFinished; the rest is the usable object's.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	// A record cut short fails the cursor (the factory then refuses the object).
	void InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor) override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;
	// Message 90 with the 128-byte update; the sounds it carries are then marked played.
	void MakeClientUpdateMessage() override;

	// Starts the actor's use move towards the object and records the actor as the user (also when no
	// message can be had).
	void Use(Vand_ServerEntity_Actor* pxActor) override;
	// Active, in the use area, the helium upgrade for kind 1, a playable character in the mask (else
	// the lowest character of the mask is the hint), and its client able to start moves (Tillow
	// always) and on the ground when the object asks for it.
	bool CanUse(const Vand_ServerEntity_Actor* pxActor, u32* puVandrelNeeded) override;
	// Within the radius of the use origin and the tolerance of its heading, both bounds included.
	bool IsInUseArea(const Vand_ServerEntity_Actor* pxActor) const override;
	void OnActivation() override;
	// A used object stays visible and updating.
	void OnDeactivation() override {}
	void OnTrigger() override;
	virtual void OnFinished();

	// The use origin in the world, and its heading.
	Kelvo_Vector_3 GetOriginPosition() const;
	f32 GetOriginHeading() const;

	// The heading of an orientation about Y, atan2(e13, e33) (0 when both are 0), and an angle wrapped
	// into [-pi, pi).
	static f32 HeadingOf(const Kelvo_Matrix_3x3& xOrientation);
	static f32 WrapAngle(f32 fAngle);

	static Vand_ServerEntity_Interactive* FindEntity(u32 uGuid);

	u32 m_uVandrels = kuAllVandrels;
	u32 m_auPlayerAnimHashes[kuNumVandrels] = {};
	u32 m_auObjectAnimHashes[kuNumVandrels] = {};
	u32 m_uResetAnimHash = 0;
	u32 m_uUser = NO_GUID;
	u32 m_uInteractiveFlags = 0;
	Kelvo_Vector_3 m_xOriginOffset = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	f32 m_fOriginAngle = 0.0f;
	f32 m_fUseRadius = kfDefaultUseRadius;
	f32 m_fUseAngleTolerance = kfDefaultUseAngleTolerance;
	u32 m_uSoundUseHash = 0;
	u32 m_uSoundDoneHash = 0;

	static Kelvo_Hashed_List<Vand_ServerEntity_Interactive> s_xList;

private:
	void SetInteractiveFlag(u32 uFlag, bool bSet)
	{
		m_uInteractiveFlags = bSet ? m_uInteractiveFlags | uFlag : m_uInteractiveFlags & ~uFlag;
	}
	// The user's character index, or -1 when the user is no playable character.
	s32 UserVandrelIndex() const;
	// Message 8 to itself: the animation, flags 2, a tween of 0.2 s, from 0 to 1.
	void PlayAnimation(u32 uAnimHash) const;
};
