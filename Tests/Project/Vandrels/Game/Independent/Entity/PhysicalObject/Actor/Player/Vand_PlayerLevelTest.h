#pragma once
// The playable characters in a running level, over the real level start: a level file from the
// writers holding a floor in the real physics world (40 m square at y = 0 around the origin), the
// character fixture's skin, clips and table, a player blueprint per character wearing them (of its
// character type and, as the game's playable characters are, unable to die), and the game start points
// from which the level start makes the characters (server and client halves, GUID 2000 + index,
// through the real entities and messages). The level start's local players are replaced by scripted
// ones of the same GUIDs, whose control data the test sets (kept from frame to frame until changed).
// Each frame is the in-game frame at the time step the test sets (one 60 Hz frame by default).
//
// Recording doubles, each frame: the engine's sound requests (m_xSounds); the update of a recording
// HUD that each client character gets, the no-switch icon, each thought bubble's state and picture
// for local player 1000; the interactions reported to the server, through a trigger per interaction.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"
#include "Project/Vandrels/Game/Independent/Player/Vand_Player_ControlData.h"
#include "Tests/Project/Vandrels/Game/Independent/Core/Vand_Game_CoreTest.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/Triggers/Vand_RecordingInteractionTrigger.h"
#include "Tests/Support/Test_DemoLevel.h"
#include "Tests/Support/Test_SoundRequests.h"

class Tool_ChunkWriter;
class Tool_PhysicsEnvironmentWriter;
class Vand_ClientEntity_Player;
class Vand_ServerEntity_Player;

class Vand_PlayerLevelTest : public Vand_Game_CoreTest
{
public:
	static constexpr u16 kusJorv = 0x8009, kusTovik = 0x800A, kusWenn = 0x800B, kusHalda = 0x800D;
	// The interaction triggers' GUIDs: this + the interaction.
	static constexpr u32 kuFirstTriggerGuid = 7000;

	// A start point: its player index (the character is 2000 + index), the character's class, where
	// it stands (its feet) and its heading (radians about +Y from +Z).
	struct Character
	{
		u16 m_usIndex;
		u16 m_usClassification;
		Kelvo_Vector_3 m_xPosition = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
		f32 m_fHeading = 0.0f;
	};

	// What the recorders saw in one frame.
	struct Record
	{
		u32 m_uFrame;
		std::string m_xWhat; // "HUD 2000", "no-switch icon", "bubble 2000 state S picture P", "interaction I"
		bool operator==(const Record& rx) const { return m_uFrame == rx.m_uFrame && m_xWhat == rx.m_xWhat; }
	};

protected:
	Vand_PlayerLevelTest();
	~Vand_PlayerLevelTest() override;

	// A plain actor (classification 0x8001) placed in the level besides the characters: active, of
	// health 100, wearing the character fixture, of the allegiance given (an enemy by default).
	struct LevelActor
	{
		u32 m_uGuid;
		Kelvo_Vector_3 m_xPosition;
		s32 m_iAllegiance = 3; // VAND_ALLEGIANCE_ENEMY_TYPE_1
	};

	// Writes the level (fnMore adds chunks after the characters' start points) and starts it with the
	// local players given (1 or 2); the local players become scripted. The level start hands 2000 to
	// local player 1000 (and 2001 to 1001 when it runs with two): both halves take the owner and the
	// character comes on stage.
	void StartPlayers(const std::vector<Character>& axCharacters, u32 uLocalPlayers = 1,
					  const std::function<void(Tool_ChunkWriter&)>& fnMore = {});
	// The same with plain actors in the level.
	void StartPlayers(const std::vector<Character>& axCharacters, const std::vector<LevelActor>& axActors,
					  u32 uLocalPlayers = 1, const std::function<void(Tool_ChunkWriter&)>& fnMore = {});
	// Section boxes on the character fixture's skin (one round each bone), so that the skin has the
	// box that the players' sight tests aim at: from 0.8 m to 2.2 m above the feet. For fnMore.
	static void WriteSkinBoxes(Tool_ChunkWriter& rxFile);
	// A table that walks and runs: the character fixture's entries but the fidgets' (1 to 10), with a
	// walk (entry 11, kfWalkSpeed), a run (entry 12, kfRunSpeed) and one fidget (entry 7, a still
	// second) of its own, their clips numbered apart from the fixture's ("<skin>_<n>"). For fnMore;
	// WearWalkingTable puts it on a client character once the level runs.
	static constexpr const char* kszWalkingTable = "walking_table";
	static constexpr f32 kfWalkSpeed = 2.0f, kfRunSpeed = 5.0f;
	static constexpr u32 kuWalkClip = 211, kuRunClip = 212, kuFidgetClip = 207;
	static void WriteWalkingTable(Tool_ChunkWriter& rxFile);
	static void WearWalkingTable(u32 uGuid);
	// What the level's static world holds besides the floor: nothing unless a test adds to it.
	virtual void AddToWorld(Tool_PhysicsEnvironmentWriter&) {}
	// The control data local player 1000 + uIndex reports from the next frame on, until changed.
	Vand_Player_ControlData& Controls(u32 uIndex = 0) { return m_axControls[uIndex]; }
	// The game time of each following frame, in seconds (1/60 by default).
	void SetTimeStep(f32 fSeconds);
	// In-game frames at the time step, each recorded.
	void Frames(u32 uFrames);
	// Frames run since the level started.
	u32 FrameCount() const { return m_uFrame; }

	static Vand_ServerEntity_Player* Server(u32 uGuid);
	static Vand_ClientEntity_Player* Client(u32 uGuid);

	// The records of the frames run, and those of one kind ("HUD", "no-switch icon", "bubble",
	// "interaction") in order.
	const std::vector<Record>& Records() const { return m_axRecords; }
	std::vector<Record> Records(const std::string& xKind) const;

	Test_SoundRequests m_xSounds;
	// The frames leave their draws out, which were most of a run's time: the tests over this level look
	// at no picture (one that did would draw the frames before it, m_xLeftOut.Drawing(true)).
	Test_LeaveOutDraws m_xLeftOut;

private:
	void Record1Frame();

	Vand_Player_ControlData m_axControls[2] = {};
	s64 m_iStepTicks;
	u32 m_uFrame = 0;
	std::vector<Record> m_axRecords;
	struct Doubles;
	std::unique_ptr<Doubles> m_pxDoubles;
};
