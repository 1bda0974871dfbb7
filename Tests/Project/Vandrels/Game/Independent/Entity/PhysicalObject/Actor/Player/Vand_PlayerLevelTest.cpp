/*
 * Builds a level for a test, runs its player characters under controls the test writes, and logs
 * what each frame did. StartPlayers writes and starts the level and swaps the local players for
 * scripted ones. Frames then moves the clock and the game on, and Record1Frame turns what happened
 * into text records that Records filters by prefix. StartPlayers has to come first, because the
 * level start makes the characters. The recording HUDs lent to characters belong to m_pxDoubles,
 * so the destructor takes them back before the level ends.
 */
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerLevelTest.h"

#include <cmath>

#include "Host/OS/Host_Time.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimTable_System.h"
#include "Kelvo/Independent/Blueprint/Kelvo_Blueprint_System.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Actor_Types.h"
#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_Generic_HUD.h"
#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_Player_HUD.h"
#include "Project/Vandrels/Game/Independent/Interface/Vand_ThoughtBubble.h"
#include "Project/Vandrels/Game/Independent/Player/Vand_Player.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ActorLevelFile.h"
#include "Tools/Lib/Tool_AnimTableWriter.h"
#include "Tools/Lib/Tool_CharacterFixture.h"
#include "Tools/Lib/Tool_EntityChunkWriter.h"
#include "Tools/Lib/Tool_HierarchyWriter.h"
#include "Tools/Lib/Tool_PlayerWriter.h"

namespace
{
// A local player whose control data is the test's: the control map's reading is replaced, each
// frame, by what the test set.
class ScriptedLocalPlayer : public Vand_Player
{
public:
	// Kelvo_Entity_Player is a virtual base, so this most derived class has to construct it
	// itself; the call inside Vand_Player's constructor is skipped.
	ScriptedLocalPlayer(u32 uGuid, const Vand_Player_ControlData& rxControls) : Kelvo_Entity_Player(uGuid, false), Vand_Player(uGuid), m_rxControls(rxControls)
	{
	}
	void Update() override
	{
		// Saved first because the next assignment overwrites the whole structure, last frame's
		// direction included. If the test sets (0.5, 0) and a frame later (0, 1), the second
		// update leaves (0, 1) as the direction and (0.5, 0) as the last one.
		const Kelvo_Vector_2 xLastDirection = m_xControlData.m_xDirection;
		m_xControlData = m_rxControls;
		m_xControlData.m_xDirectionLastFrame = xLastDirection;
	}

private:
	// Refers to the fixture's own element, so a change made through Controls shows at the next
	// Update. The fixture's array must outlive this player.
	const Vand_Player_ControlData& m_rxControls;
};

class RecordingHUD_PlayerLevelTest : public Vand_Generic_HUD
{
public:
	RecordingHUD_PlayerLevelTest() : Vand_Generic_HUD(nullptr) {}
	void Update() override { ++m_uUpdates; }
	u32 m_uUpdates = 0;
};

// The blueprint of a character class: "player_<class>" wearing the character fixture.
std::string BlueprintName(u16 usClassification) { return "player_" + std::to_string(usClassification); }
// The blueprint of the plain actors of an allegiance: "actor_<allegiance>" wearing the character fixture.
std::string ActorBlueprintName(s32 iAllegiance) { return "actor_" + std::to_string(iAllegiance); }
} // namespace

// Defined here so that the header needs only a forward declaration; the destructor has to stay in
// this file too, where the type is complete.
struct Vand_PlayerLevelTest::Doubles
{
	// The recording HUD of each client character that had none, by GUID.
	std::vector<std::pair<u32, std::unique_ptr<RecordingHUD_PlayerLevelTest>>> m_axHUDs;
};

Vand_PlayerLevelTest::Vand_PlayerLevelTest() : m_iStepTicks(HOST_TICKS_PER_FRAME), m_pxDoubles(new Doubles)
{
	// The flag is static and would otherwise carry over from an earlier test into this one's
	// records.
	Vand_Player_HUD::s_bShowNoSwitchIcon = false;
}

Vand_PlayerLevelTest::~Vand_PlayerLevelTest()
{
	// The lookup goes by GUID because the character may be gone by now, and the pointer test
	// leaves alone a HUD that is not ours.
	for (auto& rx : m_pxDoubles->m_axHUDs)
		if (Vand_ClientEntity_Player* pxPlayer = Client(rx.first); pxPlayer && pxPlayer->m_pxHUD == rx.second.get())
			pxPlayer->m_pxHUD = nullptr;
	// The level ends while the blueprints and animation tables its characters use still exist; a
	// client may hold a pointer into the table system.
	EndLevel();
	Kelvo_Blueprint_System::Shutdown();
	Kelvo_AnimTable_System::Reset();
	Vand_Player_HUD::s_bShowNoSwitchIcon = false;
}

void Vand_PlayerLevelTest::StartPlayers(const std::vector<Character>& axCharacters, u32 uLocalPlayers,
										const std::function<void(Tool_ChunkWriter&)>& fnMore)
{
	StartPlayers(axCharacters, {}, uLocalPlayers, fnMore);
}

void Vand_PlayerLevelTest::StartPlayers(const std::vector<Character>& axCharacters, const std::vector<LevelActor>& axActors,
										u32 uLocalPlayers, const std::function<void(Tool_ChunkWriter&)>& fnMore)
{
	Tool_PhysicsEnvironmentWriter xWorld;
	xWorld.AddFloor(-20, 20, -20, 20, 0.0f);
	AddToWorld(xWorld);
	std::vector<Tool_BlueprintChunkWriter::ActorSettings> axBlueprints;
	// Blueprints are written for these four classes whether or not a start point uses them. A
	// Character of another class would name a blueprint that is not written here. The class is in
	// the name in decimal: kusJorv, 0x8009, gives "player_32777".
	const std::pair<u16, VAND_CHARACTER_TYPE> axClasses[] = {{kusJorv, VAND_CHARACTER_TYPE_JORV},
															   {kusTovik, VAND_CHARACTER_TYPE_TOVIK},
															   {kusWenn, VAND_CHARACTER_TYPE_WENN},
															   {kusHalda, VAND_CHARACTER_TYPE_HALDA}};
	for (const auto& [usClassification, eType] : axClasses)
	{
		Tool_BlueprintChunkWriter::ActorSettings xBlueprint = Tool_CharacterFixture::Actor(BlueprintName(usClassification));
		xBlueprint.m_iAllegiance = 0;
		xBlueprint.m_iCharacterType = s32(eType);
		axBlueprints.push_back(xBlueprint);
	}
	std::vector<Vand_ActorLevelFile::Actor> axPlaced;
	for (const LevelActor& rxActor : axActors)
	{
		const std::string xName = ActorBlueprintName(rxActor.m_iAllegiance);
		// Actors of one allegiance share a blueprint: two of allegiance 3 both wear "actor_3",
		// written once. The player blueprints in the same list cannot match, as their names start
		// differently.
		bool bWritten = false;
		for (const Tool_BlueprintChunkWriter::ActorSettings& rxBlueprint : axBlueprints)
			bWritten = bWritten || rxBlueprint.m_xName == xName;
		if (!bWritten)
		{
			Tool_BlueprintChunkWriter::ActorSettings xBlueprint = Tool_CharacterFixture::Actor(xName);
			xBlueprint.m_iAllegiance = rxActor.m_iAllegiance;
			axBlueprints.push_back(xBlueprint);
		}
		axPlaced.push_back({rxActor.m_uGuid, xName, rxActor.m_xPosition});
	}
	const std::vector<u8> aucLevel = Vand_ActorLevelFile::Write(xWorld, axBlueprints, axPlaced, [&](Tool_ChunkWriter& rxFile) {
		Tool_CharacterFixture::Write(rxFile);
		// Start points take 5000, 5001 and so on in list order, apart from the characters' 2000 +
		// index and the triggers from 7000. A LevelActor's GUID must keep clear of all of these.
		u32 uGuid = 5000;
		for (const Character& rxCharacter : axCharacters)
		{
			Tool_PlayerWriter::StartPoint xStart;
			xStart.m_xEngine.m_afPosition[0] = rxCharacter.m_xPosition.x;
			xStart.m_xEngine.m_afPosition[1] = rxCharacter.m_xPosition.y;
			xStart.m_xEngine.m_afPosition[2] = rxCharacter.m_xPosition.z;
			Kelvo_Matrix_3x3 xFacing;
			Kelvo_Euler_3(0.0f, rxCharacter.m_fHeading, 0.0f).ToMatrix(xFacing);
			// The nine floats go row by row: i = 5 is row 1, column 2. A heading of pi puts -1 in
			// the last one, i = 8.
			for (u32 i = 0; i < 9; ++i)
				xStart.m_xEngine.m_afOrientation[i] = xFacing.Element[i / 3][i % 3];
			xStart.m_usPlayerIndex = rxCharacter.m_usIndex;
			xStart.m_usCharacterClassification = rxCharacter.m_usClassification;
			xStart.m_uBlueprintHash = Kelvo_GetHashID(BlueprintName(rxCharacter.m_usClassification).c_str());
			Tool_EntityChunkWriter::WriteEntity(rxFile, uGuid++, Tool_PlayerWriter::kusStartPointClassification, 0,
												Tool_PlayerWriter::StartPointRecord(xStart));
		}
		if (fnMore)
			fnMore(rxFile);
	});
	WriteLevel("players", aucLevel);
	// Set before StartLevel, which hands the characters out to this many local players.
	// m_axControls has two elements, so the count may not exceed 2.
	Vand_Settings::s_uNumberOfLocalPlayers = uLocalPlayers;
	StartLevel();
	// One trigger of every interaction, which the level's reset frees.
	Vand_RecordingInteractionTrigger::s_auFired.clear();
	for (u32 i = 0; i < VAND_NUM_INTERACTIONS; ++i)
		new Vand_RecordingInteractionTrigger(kuFirstTriggerGuid + i, VAND_INTERACTION(i));
	for (u32 i = 0; i < uLocalPlayers; ++i)
	{
		// The old player goes before the new one takes its GUID. Characters name their owner by
		// GUID, so character 2000 still belongs to 1000 after the swap.
		const u32 uGuid = Vand_Game_Core::kuFirstLocalPlayerGuid + i;
		delete Vand_Player::FindPlayer(uGuid);
		(new ScriptedLocalPlayer(uGuid, m_axControls[i]))->SetLocalPlayerIndex(i);
	}
}

void Vand_PlayerLevelTest::WriteSkinBoxes(Tool_ChunkWriter& rxFile)
{
	// Each box reaches 0.2 m from its bone, so bones from 1.0 m to 2.0 m above the feet give the
	// skin's box of 0.8 m to 2.2 m.
	std::vector<Tool_HierarchyWriter::SectionBox> axBoxes;
	for (s32 b = 0; b < 5; ++b)
		axBoxes.push_back({Kelvo_Bounding_Box(-0.2f, 0.2f, -0.2f, 0.2f, -0.2f, 0.2f), 0x80000000u});
	Tool_HierarchyWriter::WriteSectionBBs(rxFile, Tool_CharacterFixture::kszSkin, axBoxes);
}

void Vand_PlayerLevelTest::WriteWalkingTable(Tool_ChunkWriter& rxFile)
{
	typedef Tool_CharacterFixture Fixture;
	const std::string xSkin = Fixture::kszSkin;
	// The distance is speed times duration, so that the clip moves at the named speed: the walk
	// covers 2 m in 1 s, the run 3 m in 0.6 s.
	Tool_HierarchyWriter::WriteAnim(rxFile, 14, Fixture::Clip(xSkin, {kuWalkClip, 1.0f, kfWalkSpeed * 1.0f, false}));
	Tool_HierarchyWriter::WriteAnim(rxFile, 14, Fixture::Clip(xSkin, {kuRunClip, 0.6f, kfRunSpeed * 0.6f, false}));
	Tool_HierarchyWriter::WriteAnim(rxFile, 14, Fixture::Clip(xSkin, {kuFidgetClip, 1.0f, 0.0f, false}));
	std::vector<Tool_AnimTableWriter::ActorEntry> axTable;
	// Keeps only the fixture's entries above 12. Entry 0 is put back below with the fixture's own
	// clip, which StartPlayers writes before fnMore runs; 7, 11 and 12 get the clips written
	// above.
	for (const Fixture::Entry& rxEntry : Fixture::Entries())
		if (rxEntry.m_uEntry > 12)
			axTable.push_back({rxEntry.m_uEntry, Kelvo_GetHashID(Fixture::ClipName(xSkin, rxEntry.m_uEntry).c_str())});
	axTable.push_back({0, Kelvo_GetHashID(Fixture::ClipName(xSkin, 0).c_str())});
	axTable.push_back({7, Kelvo_GetHashID(Fixture::ClipName(xSkin, kuFidgetClip).c_str())});
	axTable.push_back({11, Kelvo_GetHashID(Fixture::ClipName(xSkin, kuWalkClip).c_str())});
	axTable.push_back({12, Kelvo_GetHashID(Fixture::ClipName(xSkin, kuRunClip).c_str())});
	Tool_AnimTableWriter::WriteATBL(rxFile, 5, Kelvo_GetHashID(kszWalkingTable), std::nullopt, 0,
									Tool_AnimTableWriter::ActorPage(axTable));
}

void Vand_PlayerLevelTest::WearWalkingTable(u32 uGuid)
{
	// The character must already exist, and the level must have been started with
	// WriteWalkingTable among its chunks.
	Client(uGuid)->m_pxAnimTable = Kelvo_AnimTable_System::s_xHandler.GetTable(Kelvo_GetHashID(kszWalkingTable));
}

void Vand_PlayerLevelTest::SetTimeStep(f32 fSeconds)
{
	// Worked out in doubles and rounded, so that a step such as 1/60, which a float cannot hold
	// exactly, does not lose a tick by truncation. 1/30 gives two frames' worth of ticks.
	m_iStepTicks = s64(std::lround(f64(fSeconds) * f64(HOST_TICKS_PER_FRAME) * 60.0));
}

// The frame runs on the time measured at the previous frame's end: one 60 Hz frame passes at each
// frame's end, and the difference to the step is added before it is measured.
void Vand_PlayerLevelTest::Frames(u32 uFrames)
{
	for (u32 i = 0; i < uFrames; ++i)
	{
		// Nothing is added at the default step. At 1/30 s one more frame's ticks are added, and a
		// step below 1/60 s makes the amount negative.
		Host_TimeAdvance(m_iStepTicks - HOST_TICKS_PER_FRAME);
		Kelvo_Timers::HandlePrimaryTimer();
		Vand_Game_Core::Update();
		Host_TimeEndOfFrame();
		// Counted before recording, so the first frame's records carry number 1.
		++m_uFrame;
		Record1Frame();
	}
}

void Vand_PlayerLevelTest::Record1Frame()
{
	const auto Add = [this](const std::string& xWhat) { m_axRecords.push_back({m_uFrame, xWhat}); };
	for (Kelvo_Hashed_List_It<Vand_ClientEntity_Player> xIt(Vand_ClientEntity_Player::s_xList); !xIt.Done(); xIt.Next())
	{
		Vand_ClientEntity_Player& rxPlayer = *xIt.GetCurrent();
		const std::string xGuid = std::to_string(rxPlayer.GetGuid());
		// Only the HUD the character wears now counts, as an earlier one may still be in the list.
		// Zeroing the count gives one record a frame, however many updates there were.
		for (auto& rx : m_pxDoubles->m_axHUDs)
			if (rx.first == rxPlayer.GetGuid() && rxPlayer.m_pxHUD == rx.second.get() && rx.second->m_uUpdates)
			{
				Add("HUD " + xGuid);
				rx.second->m_uUpdates = 0;
			}
		// Recorded in every frame the bubble exists, whatever its state, so four frames with a
		// bubble give four records.
		if (const Vand_ThoughtBubble* pxBubble = rxPlayer.m_pxThoughtBubble)
			Add("bubble " + xGuid + " state " + std::to_string(u32(pxBubble->m_eState)) + " picture " +
				std::to_string(pxBubble->GetBubbleTextureIndex(Vand_Game_Core::kuFirstLocalPlayerGuid)));
		// The recording HUD for the frames to come, unless the character has one of its own.
		if (!rxPlayer.m_pxHUD)
		{
			// Put on after this frame was recorded, so its first record can come a frame later: a
			// HUD given at the end of frame 2 first shows in frame 3. The unique_ptr keeps its
			// address fixed while the vector grows.
			m_pxDoubles->m_axHUDs.emplace_back(rxPlayer.GetGuid(), new RecordingHUD_PlayerLevelTest);
			rxPlayer.m_pxHUD = m_pxDoubles->m_axHUDs.back().second.get();
		}
	}
	// The flag is read but not cleared here, so it is recorded again in each frame that leaves it
	// set.
	if (Vand_Player_HUD::s_bShowNoSwitchIcon)
		Add("no-switch icon");
	for (u32 uInteraction : Vand_RecordingInteractionTrigger::s_auFired)
		Add("interaction " + std::to_string(uInteraction));
	// Cleared so that an interaction is recorded only in the frame it was seen; one that fired
	// twice in a frame gives two records.
	Vand_RecordingInteractionTrigger::s_auFired.clear();
}

std::vector<Vand_PlayerLevelTest::Record> Vand_PlayerLevelTest::Records(const std::string& xKind) const
{
	std::vector<Record> axOut;
	// A plain prefix test: "HUD" takes every character's records, an empty kind takes all, and
	// "interaction 1" would also take "interaction 12".
	for (const Record& rx : m_axRecords)
		if (rx.m_xWhat.compare(0, xKind.size(), xKind) == 0)
			axOut.push_back(rx);
	return axOut;
}

Vand_ServerEntity_Player* Vand_PlayerLevelTest::Server(u32 uGuid) { return Vand_ServerEntity_Player::FindPlayer(uGuid); }

Vand_ClientEntity_Player* Vand_PlayerLevelTest::Client(u32 uGuid) { return Vand_ClientEntity_Player::FindPlayer(uGuid); }
