#pragma once
// The NPC spawner (classification 0x8017): a server entity without a client twin that keeps a fixed
// set of NPCs coming back. Each of its slots names an NPC; when one of them has been switched off
// (or, asked by message 5, lies dead while still on) it is respawned at the spawner's position and
// orientation and the spawner fires its designer event 10018. Timed spawning looks after a delay
// drawn between the minimum and the maximum timer, and restarts the delay whether or not anything
// came back. Level scripts switch it on (3, which makes the next update look at once) and off (4),
// spawn on demand (5), re-size the slots with NPCs cloned from the base NPC (0x8009), change the
// timers (0x800A, from the next draw on) and pass 0x8024 and 0x8029 on to its living NPCs.
//
// Record (big-endian, read straight from the chunk buffer; written as version 2): the version word,
// the server entity's head, the orientation (9 f32, row by row), the position (3 f32), the base NPC's
// GUID, the slot count and the slots' GUIDs, the maximum and minimum timers, and from version 1 the
// flags (top bit: on messages only; next: active). The delay is drawn after the timers.
#include "Kelvo/Independent/Core/Kelvo_BE.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Server.h"

class Kelvo_Entity_ChunkData;
class Vand_ServerActor_NPC;

// Message 0x8009's payload: the new slot count.
struct Vand_Msg_ChangeNumMaxSpawnees
{
	Kelvo_BE<u32> m_uNumMaxNPCSpawnees;
};
static_assert(sizeof(Vand_Msg_ChangeNumMaxSpawnees) == 4);

// Message 0x800A's payload: the new timers.
struct Vand_Msg_ChangeSpawnTimers
{
	Kelvo_BE<f32> m_fMaxSpawnTimer;
	Kelvo_BE<f32> m_fMinSpawnTimer;
};
static_assert(sizeof(Vand_Msg_ChangeSpawnTimers) == 8);

class Vand_ServerEntity_NPCSpawner : public Kelvo_Entity_Server
{
public:
	static constexpr u16 CLASSIFICATION = 0x8017;
	static constexpr u32 kuVersion = 2;
	static constexpr u32 kuHashSize = 16;

	static constexpr u16 MSG_ACTIVATE = 3;
	static constexpr u16 MSG_DEACTIVATE = 4;
	static constexpr u16 MSG_SPAWN = 5;
	static constexpr u16 MSG_CHANGE_NUM_MAX_SPAWNEES = 0x8009;
	static constexpr u16 MSG_CHANGE_SPAWN_TIMERS = 0x800A;
	static constexpr u16 MSG_PASS_ON_A = 0x8024;
	static constexpr u16 MSG_PASS_ON_B = 0x8029;
	static constexpr int kiSpawnEvent = 10018;

	// m_uSpawnerFlags, from the top bit.
	static constexpr u32 kuOnlyTriggerByMessage = 0x80000000u;
	static constexpr u32 kuIsActive = 0x40000000u;

	// The most slots a re-size may ask for; more is refused as an array that cannot be had.
	static constexpr u32 kuMaxSlots = 1024;

	// Defaults (no slots, timers 3 to 5 s, active, timed), the first delay drawn, no client updates,
	// filed in the registry under the GUID.
	explicit Vand_ServerEntity_NPCSpawner(u32 uGuid);
	// Frees the slots and leaves the registry.
	~Vand_ServerEntity_NPCSpawner() override;
	Vand_ServerEntity_NPCSpawner(const Vand_ServerEntity_NPCSpawner&) = delete;
	Vand_ServerEntity_NPCSpawner& operator=(const Vand_ServerEntity_NPCSpawner&) = delete;

	// Made from the chunk's GUID and the record read; a record cut short, or a slot count whose GUIDs
	// it does not hold, fails the cursor and the factory refuses it.
	static Kelvo_Entity_Server* CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData);
	static Vand_ServerEntity_NPCSpawner* FindEntity(u32 uGuid);

	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	void Update() override;
	// Finds the base NPC.
	void PostLoadInitialise() override;
	bool IsFilledFromChunkBuffer() const override { return false; }
	bool CanBeSavedToChunk() const override { return true; }
	void InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor) override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;

	// Brings back the first switched-off NPC of the slots or, when there is none, the first dead one
	// still switched on; nothing when neither.
	void SpawnNPC();

	bool IsActive() const { return (m_uSpawnerFlags & kuIsActive) != 0; }
	bool OnlyTriggerByMessage() const { return (m_uSpawnerFlags & kuOnlyTriggerByMessage) != 0; }
	u32 GetNumSlots() const { return m_uMaxSpawnedNPCs; }
	u32 GetSlot(u32 uIndex) const { return uIndex < m_uMaxSpawnedNPCs ? m_puSpawnedNPCGuids[uIndex] : NO_GUID; }

	Kelvo_Matrix_3x3 m_xOrientation{1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
	Kelvo_Vector_3 m_xPosition{0.0f, 0.0f, 0.0f};
	u32 m_uBaseNPCGuid = NO_GUID;
	Vand_ServerActor_NPC* m_pxBaseNPC = nullptr;
	f32 m_fMaxSpawnTimer = 5.0f;
	f32 m_fMinSpawnTimer = 3.0f;
	f32 m_fTimeSinceLastSpawn = 0.0f;
	f32 m_fTimeUntilNextSpawn = 0.0f;
	u32 m_uSpawnerFlags = kuIsActive;

	static Kelvo_Hashed_List<Vand_ServerEntity_NPCSpawner> s_xList;

private:
	// m_fTimeUntilNextSpawn from the shared generator, between the two timers.
	void DrawDelay();
	void ReplaceSlots(u32 uCount, u32* puGuids);
	void Resize(u32 uCount);
	// A new NPC for a re-sized slot, set up from the base; its GUID, or 999 when none could be made.
	u32 CloneBase();
	void Respawn(Vand_ServerActor_NPC& rxNPC);

	u32 m_uMaxSpawnedNPCs = 0;
	u32* m_puSpawnedNPCGuids = nullptr; // owned; m_uMaxSpawnedNPCs long
};
