#pragma once
// The trigger that ends a level (classification 0x8024): message 5, whether or not it is active, names
// the next level as pending and asks the game core for the transition state. For an ordinary level the
// playable characters' carried state is recorded first; for a mini-game level (a name starting "wm" in
// either case) the two players' respawn points (GUIDs 1000 and 1001, where they exist) are cleared and
// a mid-level save that returns to the checkpoint is written. An empty name still transitions.
//
// The name goes into a file path, so one that is not a plain level name (a path separator, "..", a
// control character, or longer than 64 characters) refuses the transition with a load-log line.
//
// Its record is a stream record over the level's chunk buffer: a version word (1 written; not looked
// at), the engine trigger's stream part and the level name as a padded string.
#include "Kelvo/Independent/Core/Kelvo_String.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_Trigger.h"

class Kelvo_Entity_ChunkData;

class Vand_ServerEntity_TransitionTrigger : public Kelvo_ServerEntity_Trigger
{
public:
	static constexpr u16 CLASSIFICATION = 0x8024;
	static constexpr u32 kuVersion = 1;
	static constexpr u32 kuMaxLevelNameLength = 64;
	// The two players' characters in a mini-game.
	static constexpr u32 kuFirstPlayerGuid = 1000;
	static constexpr u32 kuSecondPlayerGuid = 1001;

	// An empty level name.
	explicit Vand_ServerEntity_TransitionTrigger(u32 uGuid);

	// Made from the chunk's GUID and the record read; a record cut short fails the cursor and the
	// factory refuses it.
	static Kelvo_Entity_Server* CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData);

	// 5: the level change (true; false when the name is refused); anything else: false.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	bool IsTriggered() override { return false; }
	bool IsFilledFromChunkBuffer() const override { return false; }
	void InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor) override;
	void ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream) override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;

	// Empty, or at most 64 characters with no separator, no ".." and no control character.
	static bool IsPlainLevelName(const char* szName);

	Kelvo_String m_xLevelName;

private:
	bool ChangeLevel();
};
