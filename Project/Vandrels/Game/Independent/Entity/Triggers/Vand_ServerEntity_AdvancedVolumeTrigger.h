#pragma once
// The game's volume trigger (classification 20): the engine's trigger over oriented boxes, whose
// occupancy test it supplies from the game's characters. Bits 0 to 7 of the list flags choose what
// counts, tried in order until one finds the boxes occupied: 0 any player character (or, with the
// computer-controlled flag, a partner NPC), 1 an NPC that is no partner, 2 the specific entity (a
// game or engine physical object, or an active hand entity of Wenn; when the GUID names one, its
// answer is final), 3 both player characters (one for each player inside with the human-controlled
// flag, plus one for any partner inside with the computer-controlled flag: exactly two), 4 to 7
// Tovik, Jorv, Halda and Wenn by name (the player character, or a partner NPC of that character
// type). An actor counts only while active, at its reported position 0.1 m higher (up is -Y).
//
// After the engine's record its chunk data holds the game's part: a version, then from version 1 the
// flags word (bit 31 human-controlled, bit 30 computer-controlled); without it both flags are set.
// Chunk data and saves carry the game's part after the engine's, and loads read it back. It has no client twin and
// sends no client updates.
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_AdvancedVolumeTrigger.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Actor_Types.h"

class Kelvo_Entity_ChunkData;

class Vand_ServerEntity_AdvancedVolumeTrigger : public Kelvo_ServerEntity_AdvancedVolumeTrigger
{
public:
	static constexpr u32 kuHumanControlled = 0x80000000u;
	static constexpr u32 kuComputerControlled = 0x40000000u;
	// Added to each position tested.
	static const Kelvo_Vector_3 xENTITY_OFFSET;

	// The engine's record, then the game's part.
	Vand_ServerEntity_AdvancedVolumeTrigger(u32 uGuid, Kelvo_BE_Cursor& rxCursor);
	static Kelvo_Entity_Server* CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData);

	bool IsVolumeOccupied() override;
	// The chunk data and the save stream: the engine's part, then the game's part in version 1, so that
	// a saved trigger is made again by the factory as the level's was.
	u32 GetChunkBufferSize() override;
	void FillInChunkBuffer(char*& rpcCursor) override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;
	void ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream) override;

	bool ContainsPlayer() const;
	bool ContainsNPC() const;
	bool ContainsBuddy() const;
	bool ContainsSpecificBuddy(VAND_CHARACTER_TYPE eType) const;

	bool IsHumanControlled() const { return (m_uAllVandAVTFlags & kuHumanControlled) != 0; }
	bool IsComputerControlled() const { return (m_uAllVandAVTFlags & kuComputerControlled) != 0; }

	u32 m_uAllVandAVTFlags = kuHumanControlled | kuComputerControlled;

private:
	// Bit 2: the specific entity's answer, or none when the GUID names no entity of the three kinds.
	enum class Specific
	{
		kNone,
		kInside,
		kOutside
	};
	Specific TestSpecificEntity() const;
	bool Holds(const Kelvo_Vector_3& xPosition) const { return Contains(xPosition + xENTITY_OFFSET); }
	template <class Character> bool ContainsCharacter(VAND_CHARACTER_TYPE eType) const;
};
