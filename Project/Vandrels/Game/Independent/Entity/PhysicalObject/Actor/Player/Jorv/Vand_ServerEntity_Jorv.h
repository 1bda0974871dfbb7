#pragma once
// The server half of the second playable character. It holds his counted ammunition (projectile types
// 2 to 13, at most 255 each; every other type is unlimited), spends one piece on each shot the client
// half sends (the projectile-creation message 0x8043, handed on to the projectile's creation), works
// out the cape's fall allowance from the updrafts at his position and plays his low-health line. His
// client update (160 bytes) carries the allowance and the low bytes of the counts; his command (36
// bytes) says whether the costume is on, which non-player characters react to.
//
// Chunk state: u32 version 1 (read and ignored), the player's state, 29 u32 ammunition counts indexed
// by projectile type. A record that does not read whole fails the cursor and is refused whole.
//
// Classification 0x8009. Filed in s_xList (4 buckets, bucket = GUID & 3).
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Projectile/Vand_Projectile_Types.h"

class Vand_ServerEntity_Jorv : public Vand_ServerEntity_Player
{
public:
	static constexpr u16 CLASSIFICATION = CLASSIFICATION_JORV;
	static constexpr u32 kuHashSize = 4;
	static constexpr u32 kuChunkVersion = 1;
	static constexpr u32 kuNumProjectileTypes = NUM_VAND_PROJECTILES;
	// Types 2 to 13 are counted; the others are unlimited.
	static constexpr u32 kuFirstCountedType = VAND_PROJECTILE_EGG;
	static constexpr u32 kuLastCountedType = VAND_PROJECTILE_HALO;
	static constexpr u32 kuUnlimitedAmmo = 65535;
	static constexpr u32 kuMaxAmmo = 255;
	// The flak hit of the wings mini-game, passed on to the client half.
	static constexpr u16 MSG_FLAK_HIT = 0x802A;

	// With GUID 999 a new GUID is drawn.
	explicit Vand_ServerEntity_Jorv(u32 uGuid = NO_GUID);
	~Vand_ServerEntity_Jorv() override;

	// The command's costume byte before the player's command handling; the flak hit forwarded to the
	// client half; a shot of a counted type spends one before the player's handler creates the
	// projectile. A payload shorter than its record counts as none.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	void InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor) override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;
	// The cape's fall allowance, the low-health line, then the player's frame.
	void Update() override;
	// Message 90 of 160 bytes to the client half.
	void MakeClientUpdateMessage() override;

	// Adds the pickup's count, holding the total at 255. A type of 29 or more names no count and
	// changes nothing.
	void AddAmmo(u32 uCount, VAND_PROJECTILE eType);
	// The count of a counted type; 65535 for any other.
	u32 GetAmmoCount(u32 uProjectileType) const;

	f32 m_fMaxCapeFallSpeed = 0.0f; // minus the updraft influence at the character
	u32 m_auAmmoCounts[kuNumProjectileTypes] = {};
	Kelvo_Vector_3 m_xPrevPositionForJorvRing = {0.0f, 0.0f, 0.0f}; // (0, 0, 0) = not yet set
	bool m_bIsJorvman = false; // the costume is on, as the latest command said

	static Kelvo_Hashed_List<Vand_ServerEntity_Jorv> s_xList;

	// In the wings mini-game while active: each flight ring tested against his way since the last
	// frame; the first frame only records where he is. Called by the server frame.
	void UpdateForJorvRings();

private:
	void SpendAmmo(const Kelvo_Message* pxMsg);
};
