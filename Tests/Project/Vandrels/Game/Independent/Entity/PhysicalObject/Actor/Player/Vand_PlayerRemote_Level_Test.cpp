// A player character driven by a scripted remote, end to end over the real level start and in-game
// frame: a level file from the writers (a floor, the character fixture's skin, clips and table, the
// player blueprints wearing them, start points for Tovik at index 0 and Jorv at index 1 and a respawn
// point), the remote's buttons and stick through local player 1000's own control map. The client
// Tovik is owned by 1000 and given an actor body by the test (the owner message and the player's
// body come later in play). The run pins the turn on the spot, the jump and its landing, the punch
// and its combo, the no-switch icon, the stats rows on the console's word, and a mid-level save
// loaded back with the engine's reset.
#include "Tests/Project/Vandrels/Game/Independent/Core/Vand_Game_CoreTest.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Debugging/Kelvo_DebugText.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Client.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_Dynamic_Extents.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_ClientEntity_Jorv.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_ServerEntity_Jorv.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_ClientEntity_Tovik.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_ServerEntity_Tovik.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_Dynamic_Extents.h"
#include "Project/Vandrels/Game/Independent/Entity/StartPoint/Vand_ServerEntity_StartPoint.h"
#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_Player_HUD.h"
#include "Project/Vandrels/Game/Independent/LoadAndSave/Vand_LoadAndSave.h"
#include "Project/Vandrels/Game/Independent/Player/Vand_Player.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ActorLevelFile.h"
#include "Tests/Support/Test_Console.h"
#include "Tools/Lib/Tool_CharacterFixture.h"
#include "Tools/Lib/Tool_EntityChunkWriter.h"
#include "Tools/Lib/Tool_PlayerWriter.h"

namespace
{
typedef Kelvo_Vector_3 V;
typedef Vand_ClientEntity_Player Client;
typedef Vand_ServerEntity_Player Server;
constexpr u32 kuPlayerRemoteLevelTovik = 2000, kuJorv = 2001, kuRespawn = 6000;
constexpr u16 kusTovik = 0x800A, kusJorv = 0x8009;
// The start points stand a little above the floor (+Y is down).
const V kxTovikStart(0.0f, -0.05f, 0.0f), kxJorvStart(5.0f, -0.05f, 0.0f), kxRespawn(0.0f, -0.05f, -3.0f);
constexpr f32 kfGravityScale = 3.0f;

Tool_SpawnerWriter::StartPoint EngineRecord(const V& xAt)
{
	Tool_SpawnerWriter::StartPoint x;
	x.m_afPosition[0] = xAt.x;
	x.m_afPosition[1] = xAt.y;
	x.m_afPosition[2] = xAt.z;
	return x;
}

Tool_PlayerWriter::Bytes StartPoint(u16 usIndex, u16 usClassification, const char* szBlueprint, const V& xAt)
{
	Tool_PlayerWriter::StartPoint x;
	x.m_xEngine = EngineRecord(xAt);
	x.m_usPlayerIndex = usIndex;
	x.m_usCharacterClassification = usClassification;
	x.m_uBlueprintHash = Kelvo_GetHashID(szBlueprint);
	return Tool_PlayerWriter::StartPointRecord(x);
}

std::vector<u8> Level()
{
	Tool_BlueprintChunkWriter::ActorSettings xTovik = Tool_CharacterFixture::Actor("player_tovik");
	xTovik.m_iCharacterType = 1;
	xTovik.m_iAllegiance = 0;
	Tool_BlueprintChunkWriter::ActorSettings xJorv = Tool_CharacterFixture::Actor(Vand_ServerEntity_StartPoint::kszDefaultPlayerBlueprint);
	xJorv.m_iCharacterType = 2;
	xJorv.m_iAllegiance = 0;
	return Vand_ActorLevelFile::Write(Vand_ActorLevelFile::Floor(), {xTovik, xJorv}, {},
									  [](Tool_ChunkWriter& rxFile)
									  {
										  Tool_CharacterFixture::Write(rxFile);
										  Tool_EntityChunkWriter::WriteEntity(rxFile, 5000, Tool_PlayerWriter::kusStartPointClassification, 0,
																			  StartPoint(0, kusTovik, "player_tovik", kxTovikStart));
										  Tool_EntityChunkWriter::WriteEntity(
											  rxFile, 5001, Tool_PlayerWriter::kusStartPointClassification, 0,
											  StartPoint(1, kusJorv, Vand_ServerEntity_StartPoint::kszDefaultPlayerBlueprint, kxJorvStart));
										  Tool_EntityChunkWriter::WriteEntity(rxFile, kuRespawn, Tool_PlayerWriter::kusRespawnClassification, 0,
																			  Tool_PlayerWriter::RespawnRecord(1, EngineRecord(kxRespawn)));
									  });
}

// One frame of the run as seen after it: the client Tovik's current move, control speed and heading,
// its body's height, and whether the no-switch icon was up.
struct Seen
{
	std::string m_xMove;
	f32 m_fControlSpeed, m_fControlOrientY, m_fBodyY;
	bool m_bNoSwitchIcon;
};

// The debug text as it stood when the frame's drawing began: "column,row text" per block.
std::vector<std::string> s_axDrawnText;
void WatchSteps(const char* szStep)
{
	if (std::string(szStep) != "Vand_Game_Core::Render")
		return;
	s_axDrawnText.clear();
	for (u32 i = 0; i < Kelvo_DebugText::GetNumberOfBlocks(); ++i)
	{
		const Kelvo_DebugTextBlock& rx = Kelvo_DebugText::GetBlock(i);
		s_axDrawnText.push_back(std::to_string(rx.uX) + "," + std::to_string(rx.uY) + " " + rx.szText);
	}
}

class Vand_PlayerRemoteLevel : public Vand_Game_CoreTest
{
protected:
	~Vand_PlayerRemoteLevel() override
	{
		Client::s_bShowStats = false;
		Vand_Player_HUD::s_bShowNoSwitchIcon = false;
		Kelvo_DebugText::Shutdown();
		EndLevel();
		Kelvo_Dynamic_Extents::SetExtentsHandler(m_pfnSavedExtents);
	}

	void Start()
	{
		// The start-up's handler that gives bodies their collision boxes.
		m_pfnSavedExtents = Kelvo_Dynamic_Extents::s_pfnProjectHandler;
		Kelvo_Dynamic_Extents::SetExtentsHandler(Vand_Dynamic_Extents::GetCollisionObject_ExtentsHandler);
		WriteLevel("remote", Level());
		StartLevel();
		Vand_Game_Core::SetStepObserver(WatchSteps);
		Vand_Player_HUD::s_bShowNoSwitchIcon = false;
		Frame();
		Frame();
	}
	static Client* FindClient(u32 uGuid) { return dynamic_cast<Client*>(Kelvo_Entity_Client::s_xList.Find(uGuid)); }
	// An actor body at the character's place, as its class will give it in play: gravity scale 3,
	// stopped by the world only.
	static void GiveActorBody(Client& rxPlayer)
	{
		rxPlayer.m_pxDynamicObject = Kelvo_Physics_Object::Create(KELVO_PHYSICS_OBJECT_ACTOR);
		rxPlayer.m_pxDynamicObject->SetGravityScale(kfGravityScale);
		rxPlayer.m_pxDynamicObject->SetAssociatedEntityGuid(rxPlayer.GetGuid());
		rxPlayer.m_pxDynamicObject->SetIgnoreDynamicObjects(true);
		rxPlayer.TeleportTo(rxPlayer.GetCurrentPosition(), rxPlayer.GetCurrentOrientation());
		const Server* pxServer = Server::FindPlayer(rxPlayer.GetGuid());
		rxPlayer.m_pxDynamicObject->SetCollisionObject(Kelvo_Dynamic_Extents::GetCollisionObject(
			pxServer->m_iBBIndex, Kelvo_GetHashID(Tool_CharacterFixture::kszSkin), rxPlayer.GetGuid()));
		rxPlayer.m_pxDynamicObject->SetIgnore(false);
		rxPlayer.m_pxDynamicObject->WakeUp();
		if (!rxPlayer.IsOnUpdateableList())
			rxPlayer.AddToUpdateableList();
	}
	// Frames, each seen after it runs.
	void Frames(u32 uFrames)
	{
		for (u32 i = 0; i < uFrames; ++i)
		{
			Vand_Player_HUD::s_bShowNoSwitchIcon = false;
			// The model's clock, which drawing advances in play.
			if (Kelvo_Animation* pxModel = m_pxTovik->GetModelAnimation())
				pxModel->UpdateTimers(-1.0f, false);
			Frame();
			const Vand_Move* pxMove = m_pxTovik->GetMovementSystem()->GetCurrentMove();
			m_axSeen.push_back({pxMove ? pxMove->GetName() : "-", m_pxTovik->m_fControlSpeed, m_pxTovik->m_fControlOrientY,
								m_pxTovik->m_pxDynamicObject->GetPosition().y, Vand_Player_HUD::s_bShowNoSwitchIcon});
		}
	}
	// The first frame from iFrom on whose move is the one named; -1 when none.
	int FirstFrameOf(const std::string& xMove, int iFrom = 0) const
	{
		for (int i = iFrom; i < int(m_axSeen.size()); ++i)
			if (m_axSeen[i].m_xMove == xMove)
				return i;
		return -1;
	}

	Client* m_pxTovik = nullptr;
	std::vector<Seen> m_axSeen;
	Kelvo_Dynamic_Extents::ExtentsHandler m_pfnSavedExtents = nullptr;
};
} // namespace

TEST_F(Vand_PlayerRemoteLevel, ARemoteTurnsJumpsPunchesAndTheSaveBringsBothCharactersBack)
{
	Start();
	m_pxTovik = FindClient(kuPlayerRemoteLevelTovik);
	ASSERT_NE(dynamic_cast<Vand_ClientEntity_Tovik*>(m_pxTovik), nullptr);
	ASSERT_NE(dynamic_cast<Vand_ClientEntity_Jorv*>(FindClient(kuJorv)), nullptr);
	ASSERT_NE(m_pxTovik->GetModelAnimation(), nullptr);
	ASSERT_EQ(Server::FindPlayer(kuPlayerRemoteLevelTovik)->m_uOwnerGUID, 1000u) << "the level start's hand-over";
	m_pxTovik->m_uOwnerGUID = 1000;
	GiveActorBody(*m_pxTovik);
	Frames(10);
	ASSERT_TRUE(m_pxTovik->m_pxDynamicObject->IsInContactWithFloor());
	const f32 fFloorY = m_pxTovik->m_pxDynamicObject->GetPosition().y;
	ASSERT_NEAR(fFloorY, 0.0f, 0.01f);
	m_axSeen.clear();

	// Frame 0: the stick to the side; 30: released; 40: A; 140: B, 158: B again, 164: PLUS.
	UseInputScript("0 0 stick=1,0\n"
				   "30 0 stick=0,0\n"
				   "40 0 buttons=A\n"
				   "44 0 buttons=none\n"
				   "140 0 buttons=B\n"
				   "143 0 buttons=none\n"
				   "158 0 buttons=B\n"
				   "161 0 buttons=none\n"
				   "164 0 buttons=PLUS\n"
				   "166 0 buttons=none\n");
	Frames(240);

	// The turn on the spot: the control data reaches the character the frame after the remote (the
	// frame reads it before the local players update it); 12 degrees a frame with speed 0 until it
	// faces the stick (+X, a quarter turn), then the full push.
	constexpr f32 kfStep = 720.0f / 60.0f * 3.14159265f / 180.0f;
	EXPECT_EQ(m_axSeen[0].m_fControlOrientY, 0.0f);
	for (int i = 1; i <= 7; ++i)
	{
		SCOPED_TRACE(i);
		EXPECT_EQ(m_axSeen[i].m_fControlSpeed, 0.0f);
		EXPECT_NEAR(m_axSeen[i].m_fControlOrientY, kfStep * f32(i), 1e-4f);
	}
	EXPECT_EQ(m_axSeen[8].m_fControlSpeed, 1.0f);
	EXPECT_NEAR(m_axSeen[8].m_fControlOrientY, 1.5707963f, 1e-4f);

	// The moves, each named once as it starts, and the frames they start in.
	std::vector<std::string> axMoves;
	for (const Seen& rx : m_axSeen)
		if (axMoves.empty() || axMoves.back() != rx.m_xMove)
			axMoves.push_back(rx.m_xMove);
	EXPECT_EQ(axMoves, (std::vector<std::string>{"-", "Vand_Move_StartJump", "Vand_Move_Land", "-", "Vand_Move_Punch",
												 "Vand_Move_Punch_Combo_2", "Vand_Move_Melee_Idle"}));
	EXPECT_EQ(FirstFrameOf("Vand_Move_StartJump"), 41) << "A's frame";
	EXPECT_EQ(FirstFrameOf("Vand_Move_Punch"), 141) << "B's frame";
	EXPECT_EQ(FirstFrameOf("Vand_Move_Punch_Combo_2"), 159) << "the second B, in the combo window";
	f32 fHighest = fFloorY;
	for (const Seen& rx : m_axSeen)
		fHighest = std::min(fHighest, rx.m_fBodyY);
	EXPECT_NEAR(fFloorY - fHighest, 2.0f, 0.1f) << "the jump's rise";
	EXPECT_NEAR(m_axSeen[FirstFrameOf("Vand_Move_Land")].m_fBodyY, fFloorY, 0.05f);
	// PLUS during the combo: no switch, the icon instead, in the frame the press reaches.
	std::vector<int> aiIcon;
	for (int i = 0; i < int(m_axSeen.size()); ++i)
		if (m_axSeen[i].m_bNoSwitchIcon)
			aiIcon.push_back(i);
	EXPECT_EQ(aiIcon, (std::vector<int>{165}));
	EXPECT_EQ(m_axSeen[165].m_xMove, "Vand_Move_Punch_Combo_2");

	// The stats rows on the console's word, row 14 the character's place.
	Test_ConsoleRun("Player.ShowStats 1");
	Frames(1);
	std::vector<u32> auRows;
	std::string xPosition;
	for (const std::string& xText : s_axDrawnText)
	{
		u32 uCol = 0, uRow = 0;
		ASSERT_EQ(std::sscanf(xText.c_str(), "%u,%u", &uCol, &uRow), 2) << xText;
		EXPECT_EQ(uCol, 3u) << xText;
		auRows.push_back(uRow);
		if (uRow == 14)
			xPosition = xText.substr(xText.find(' ') + 1);
	}
	EXPECT_EQ(auRows, (std::vector<u32>{12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}));
	const V xAt = m_pxTovik->GetCurrentPosition();
	char acPosition[64];
	std::snprintf(acPosition, sizeof(acPosition), "Player pos (%.1f, %.1f, %.1f)", xAt.x, xAt.y, xAt.z);
	EXPECT_EQ(xPosition, acPosition);
	Test_ConsoleRun("Player.ShowStats 0");

	// A mid-level save, then its checkpoint load: the engine's reset and both characters made again
	// from their chunk state with owner, respawn point and power.
	Server* pxTovik = Server::FindPlayer(kuPlayerRemoteLevelTovik);
	Server* pxJorv = Server::FindPlayer(kuJorv);
	ASSERT_TRUE(pxTovik && pxJorv);
	pxTovik->m_uRespawnGuid = kuRespawn;
	pxTovik->m_fPower = 42.0f;
	pxJorv->m_uRespawnGuid = kuRespawn;
	pxJorv->m_fPower = 7.0f;
	Vand_LoadAndSave::DoSave(true, true);
	pxTovik->m_fPower = 0.0f;
	Vand_Game_Core::s_bRequestCheckpoint = true;
	Frame();
	Frame();
	auto* pxTovikAgain = dynamic_cast<Vand_ServerEntity_Tovik*>(Server::FindPlayer(kuPlayerRemoteLevelTovik));
	auto* pxJorvAgain = dynamic_cast<Vand_ServerEntity_Jorv*>(Server::FindPlayer(kuJorv));
	ASSERT_TRUE(pxTovikAgain && pxJorvAgain);
	EXPECT_EQ(pxTovikAgain->m_uOwnerGUID, 1000u);
	EXPECT_EQ(pxJorvAgain->m_uOwnerGUID, 999u);
	EXPECT_EQ(pxTovikAgain->m_uRespawnGuid, kuRespawn);
	EXPECT_EQ(pxJorvAgain->m_uRespawnGuid, kuRespawn);
	EXPECT_EQ(pxTovikAgain->m_fPower, 42.0f);
	EXPECT_EQ(pxJorvAgain->m_fPower, 7.0f);
	EXPECT_NE(dynamic_cast<Vand_ClientEntity_Tovik*>(FindClient(kuPlayerRemoteLevelTovik)), nullptr);
	EXPECT_NE(dynamic_cast<Vand_ClientEntity_Jorv*>(FindClient(kuJorv)), nullptr);
}
