#pragma once
// Level triggers that wait for one of the game's interactions (a player jumping, pausing, switching,
// eating in the food mini-game, taking the lead): classification 0x801A, server only. The game
// reports an interaction on the server with Trigger, or from the client side with ClientTrigger,
// which sends it to the server's message handler as message 0x8048. Each active trigger waiting for
// the interaction is armed, and fires at the engine trigger's next poll (IsTriggered), once per
// arming.
//
// Its record is a stream record over the level's chunk buffer: a version word (0 written; not
// looked at), the engine trigger's stream part and the interaction (0 to 78; anything greater refuses
// the record).
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Kelvo/Independent/Core/Kelvo_Types.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_Trigger.h"

class Kelvo_Entity_ChunkData;

enum VAND_INTERACTION : u32
{
	VAND_INTERACTION_GAME_SWITCHTOCOOP = 0,
	VAND_INTERACTION_GAME_SWITCHTOSINGLE = 1,
	VAND_INTERACTION_GAME_PAUSE = 2,
	VAND_INTERACTION_PLAYER_JUMP = 3,
	VAND_INTERACTION_PLAYER_DOUBLEJUMP = 4,
	VAND_INTERACTION_PLAYER_MELEE = 5,
	VAND_INTERACTION_PLAYER_LEDGE = 6,
	VAND_INTERACTION_PLAYER_LADDER = 7,
	VAND_INTERACTION_PLAYER_TRAMPOLINE = 8,
	VAND_INTERACTION_TOVIK_EAT = 9,
	VAND_INTERACTION_TOVIK_FATBALL = 10,
	VAND_INTERACTION_TOVIK_FATBALLLEAVE = 11,
	VAND_INTERACTION_TOVIK_FATBALLCHARGE = 12,
	VAND_INTERACTION_TOVIK_FATBALLSLAM = 13,
	VAND_INTERACTION_PLAYER_POLE = 14,
	VAND_INTERACTION_SWITCHTO_CHARACTER = 15,
	VAND_INTERACTION_SWITCHTO_JORV = 16,
	VAND_INTERACTION_SWITCHTO_TOVIK = 17,
	VAND_INTERACTION_SWITCHTO_WENN = 18,
	VAND_INTERACTION_SWITCHTO_HALDA = 19,
	VAND_INTERACTION_PLAYER_0_MOVELEFT = 20,
	VAND_INTERACTION_PLAYER_0_MOVERIGHT = 21,
	VAND_INTERACTION_PLAYER_0_MOVEFORWARDS = 22,
	VAND_INTERACTION_PLAYER_0_MOVEBACKWARDS = 23,
	VAND_INTERACTION_PLAYER_1_MOVELEFT = 24,
	VAND_INTERACTION_PLAYER_1_MOVERIGHT = 25,
	VAND_INTERACTION_PLAYER_1_MOVEFORWARDS = 26,
	VAND_INTERACTION_PLAYER_1_MOVEBACKWARDS = 27,
	// The food mini-game's hand actions, 28 + 24 x player + 12 x hand + food (0 discard to 11
	// chocolate rabbit; hand 0 right, 1 left), from the first player's right-hand discard...
	VAND_INTERACTION_PLAYER_0_SUPERFOOD_DISCARD_RH = 28,
	VAND_INTERACTION_PLAYER_1_SUPERFOOD_DISCARD_RH = 52,
	// ... to the second player's left-hand chocolate rabbit.
	VAND_INTERACTION_PLAYER_1_SUPERFOOD_CHOCOLATE_RABBIT_LH = 75,
	VAND_INTERACTION_SCORE_PLAYER_1_TAKES_LEAD = 76,
	VAND_INTERACTION_SCORE_PLAYER_2_TAKES_LEAD = 77,
	VAND_INTERACTION_SCORE_BECOMES_DRAWN = 78,
	VAND_NUM_INTERACTIONS = 79,
};

class Vand_ServerEntity_InteractionTrigger : public Kelvo_ServerEntity_Trigger
{
public:
	static constexpr u16 CLASSIFICATION = 0x801A;
	static constexpr u32 kuHashSize = 4;
	static constexpr u16 kusMsgID = 0x8048;
	static constexpr u32 kuChunkVersion = 0;

	// Active, waiting for the interaction, filed in the registry under the GUID.
	explicit Vand_ServerEntity_InteractionTrigger(u32 uGuid, VAND_INTERACTION eInteraction = VAND_INTERACTION(0));
	~Vand_ServerEntity_InteractionTrigger() override;
	Vand_ServerEntity_InteractionTrigger(const Vand_ServerEntity_InteractionTrigger&) = delete;
	Vand_ServerEntity_InteractionTrigger& operator=(const Vand_ServerEntity_InteractionTrigger&) = delete;

	// Made from the chunk's GUID and the record read; a record cut short or with an interaction of 79
	// or more fails the cursor, and the factory refuses the entity.
	static Kelvo_Entity_Server* CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData);

	bool IsFilledFromChunkBuffer() const override { return false; }
	void InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor) override;
	void ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream) override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;

	// Whether the trigger was armed since the last poll; the poll disarms it.
	bool IsTriggered() override;

	// Server: arms every active trigger waiting for the interaction.
	static void Trigger(VAND_INTERACTION eInteraction);
	// Client side: sends the interaction to the server (message 0x8048, 4 bytes); nothing when the
	// message pool has none left.
	static void ClientTrigger(VAND_INTERACTION eInteraction);

	VAND_INTERACTION m_eInteraction;
	bool m_bTriggered = false;

	static Kelvo_Hashed_List<Vand_ServerEntity_InteractionTrigger> s_xList;
};
