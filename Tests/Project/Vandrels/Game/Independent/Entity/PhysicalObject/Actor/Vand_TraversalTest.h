#pragma once
// The climbing moves over a client player: the rig's skin with the climbing markers (fixed to the
// model, so their places follow the player's placement alone), a table mapping the climbing entries
// to clips with known root motion, an actor body, the stick set by the test, the attractor cache
// filled by hand, and the interactions the moves report to the server recorded.
#include <vector>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Tween.h"
#include "Kelvo/Independent/Attractors/Kelvo_Attractor_Compiled.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/Triggers/Vand_ServerEntity_InteractionTrigger.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_MoveTest.h"
#include "Tests/Support/Test_HierarchyLoad.h"
#include "Tools/Lib/Tool_AttractorBuilder.h"
#include "Tools/Lib/Tool_HierarchySamples.h"
#include "Tools/Lib/Tool_NameForHash.h"

class Vand_TraversalTest : public Vand_MoveTest
{
public:
	typedef Kelvo_Vector_3 V;
	static constexpr u32 kuPlayer = 4200;
	static constexpr u32 kuClimbTable = 0x7AB1E200;
	static constexpr const char* kszBareSkin = "rig_bare";
	// Model-space marker places: facing +Z, Y down.
	static constexpr f32 kfLadderMarkerY = -1.5f, kfLadderMarkerZ = 0.3f;
	static constexpr f32 kfLadderTopY = -0.2f, kfLadderTopZ = 0.6f;
	static constexpr f32 kfGrabY = -2.0f, kfGrabZ = 0.3f;
	static constexpr f32 kfReachX = -0.25f;
	static constexpr f32 kfPoleY = -1.2f, kfPoleZ = 0.4f;
	// Root motion of the clips: the ladder climb loop rises 0.5 a second; the slides fall 2 a second.
	static constexpr f32 kfClimbLoopRise = 0.5f, kfSlideSpeed = 2.0f;

	struct Player
	{
		Vand_ClientEntity_Player* m_pxEntity;
		Vand_Movement_System& Moves() { return *m_pxEntity->m_pxMovementSystem; }
	};

protected:
	void SetUp() override
	{
		Vand_MoveTest::SetUp();
		Tool_ChunkWriter xFile;
		// The same rig without markers, as a skin that lacks them.
		Tool_HierarchyWriter::WriteSkin(xFile, Tool_HierarchySamples::RigSkin(kszBareSkin));
		std::vector<Tool_HierarchyWriter::Marker> axMarkers = {
			{V(0, kfLadderMarkerY, kfLadderMarkerZ), Identity(), -1, "ladder"},
			{V(0, kfLadderTopY, kfLadderTopZ), Identity(), -1, "ladder_top"},
			{V(0, kfGrabY, kfGrabZ), Identity(), -1, "ledgegrab"},
			{V(kfReachX, kfGrabY, kfGrabZ), Identity(), -1, Tool_NameForHash::Make("reach", 0x4F5C0487u)},
			{V(0, kfPoleY, kfPoleZ), Identity(), -1, "poleclimb"}};
		Tool_HierarchyWriter::WriteMarkerPoints(xFile, Test_AnimationRig::kszSkin, axMarkers);
		m_xMarkers.Load(xFile);
		m_pxRig->Load({Tool_MoveClips::Shift("climb", Test_AnimationRig::kiBones, V(0, -kfClimbLoopRise, 0)),
					   Tool_MoveClips::Shift("slide", Test_AnimationRig::kiBones, V(0, kfSlideSpeed, 0)),
					   Tool_MoveClips::Shift("climbup", Test_AnimationRig::kiBones, V(0, -1.8f, 0.6f)),
					   Tool_MoveClips::Shift("shimmyleft", Test_AnimationRig::kiBones, V(-0.5f, 0, 0)),
					   Tool_MoveClips::Shift("shimmyright", Test_AnimationRig::kiBones, V(0.5f, 0, 0))});
		Kelvo_AnimTable* pxTable = Kelvo_AnimTable_System::s_xHandler.AddNewTable(kuClimbTable, 128, 1);
		ASSERT_NE(pxTable, nullptr);
		pxTable->m_uNoOfWeaponStates = 1;
		for (u32 i = 0; i < 128; ++i)
			pxTable->WriteEntry(0, i, 0, Kelvo_GetHashID("idle"));
		pxTable->WriteEntry(0, 83, 0, Kelvo_GetHashID("climb"));
		pxTable->WriteEntry(0, 96, 0, Kelvo_GetHashID("climb"));
		pxTable->WriteEntry(0, 84, 0, Kelvo_GetHashID("slide"));
		pxTable->WriteEntry(0, 99, 0, Kelvo_GetHashID("slide"));
		pxTable->WriteEntry(0, 108, 0, Kelvo_GetHashID("climbup"));
		pxTable->WriteEntry(0, 110, 0, Kelvo_GetHashID("shimmyleft"));
		pxTable->WriteEntry(0, 111, 0, Kelvo_GetHashID("shimmyright"));
		m_pxClimbTable = pxTable;
		m_pfnSavedServerHandler = Kelvo_Network::s_pfnProject_ServerMessageHandler;
		Kelvo_Network::s_pfnProject_ServerMessageHandler = RecordInteraction;
		s_auInteractions.clear();
	}
	void TearDown() override
	{
		Kelvo_Network::s_pfnProject_ServerMessageHandler = m_pfnSavedServerHandler;
		for (Player& rxPlayer : m_axPlayers)
		{
			Kelvo_Physics_Object::Destroy(rxPlayer.m_pxEntity->m_pxDynamicObject);
			rxPlayer.m_pxEntity->m_pxDynamicObject = nullptr;
			delete rxPlayer.m_pxEntity;
		}
		Vand_MoveTest::TearDown();
	}

	static Kelvo_Matrix_3x3 Identity() { return Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1); }
	// A forced start of an attractor move on the attractor (44 bytes), cut to uSize bytes.
	static std::vector<u8> AttractorStart(u32 uMoveID, u32 uAttractor, u32 uSize = 44)
	{
		std::vector<u8> auc = StartPayload(uMoveID, true, false, 44);
		for (u32 b = 0; b < 4; ++b)
			auc[40 + b] = u8(uAttractor >> (24 - 8 * b));
		auc.resize(uSize);
		return auc;
	}
	// The level facing of the heading (radians; 0 faces +Z, pi/2 faces +X).
	static Kelvo_Matrix_3x3 Facing(f32 fHeading)
	{
		Kelvo_Matrix_3x3 m;
		Kelvo_Euler_3(0.0f, fHeading, 0.0f).ToMatrix(m);
		// Quarter turns exact, so that sideways is sideways.
		for (auto& rafRow : m.Element)
			for (f32& e : rafRow)
				e = e > -1e-6f && e < 1e-6f ? 0.0f : e;
		return m;
	}

	// A client player with the rig, the climbing table and an actor body, facing +Z at the origin.
	Player MakePlayer(bool bMarkers = true)
	{
		auto* pxEntity = new Vand_ClientEntity_Player(kuPlayer + u32(m_axPlayers.size()), VAND_CHARACTER_TYPE_TOVIK);
		pxEntity->m_bClientControlsShapeSkinAndAnim = true;
		pxEntity->m_pxMovementSystem = new System(pxEntity);
		pxEntity->SetSkin(Kelvo_GetHashID(bMarkers ? Test_AnimationRig::kszSkin : kszBareSkin));
		pxEntity->m_pxAnimTable = m_pxClimbTable;
		pxEntity->m_pxDynamicObject = Kelvo_Physics_Object::Create(KELVO_PHYSICS_OBJECT_ACTOR);
		m_axPlayers.push_back({pxEntity});
		Player xPlayer{pxEntity};
		Place(xPlayer, V(0, 0, 0));
		return xPlayer;
	}
	// Puts the player there and poses its model there, as the last render would have.
	// The movement system publishes the same place, as a move that holds the player there would.
	static void Place(Player& rxPlayer, const V& xAt, const Kelvo_Matrix_3x3& xFacing = Identity())
	{
		rxPlayer.m_pxEntity->TeleportTo(xAt, xFacing);
		rxPlayer.Moves().m_xMovePosition = xAt;
		rxPlayer.Moves().m_xMoveOrientation = xFacing;
		Pose(rxPlayer);
	}
	static void Pose(Player& rxPlayer)
	{
		Kelvo_Animation* pxModel = rxPlayer.m_pxEntity->GetModelAnimation();
		if (!pxModel)
			return;
		Kelvo_Hierarchy_Tween& rxStore = *pxModel->GetTweenStore();
		if (rxStore.GetNumberOfBones() != u32(Test_AnimationRig::kiBones))
			rxStore.SetNumberOfBones(u32(Test_AnimationRig::kiBones));
		for (s32 i = 0; i < Test_AnimationRig::kiBones; ++i)
			rxStore.m_pxPosition[i] = {Test_AnimationRig::RestOffset(i), Kelvo_Quat(0, 0, 0, 1)};
		rxStore.SetFlag(Kelvo_Hierarchy_Tween::kuPositionDataValid, true);
		rxStore.SetFlag(Kelvo_Hierarchy_Tween::kuPositionDataInWorldspace, false);
		pxModel->m_xPosition = rxPlayer.m_pxEntity->GetCurrentPosition();
		pxModel->m_xOrient.FromMatrix(rxPlayer.m_pxEntity->GetCurrentOrientation());
	}
	// The stick: its direction, push and the camera-relative world direction.
	static void Stick(Player& rxPlayer, f32 x, f32 y, f32 fPush = 1.0f, const V& xWorld = V(0, 0, 0))
	{
		rxPlayer.m_pxEntity->m_xControlDirection = Kelvo_Vector_2(x, y);
		rxPlayer.m_pxEntity->m_fControlSpeed = fPush;
		rxPlayer.m_pxEntity->m_xWorldspaceControlDir = xWorld;
	}
	// The attractors the player's cache holds this frame, in order.
	void Cache(Player& rxPlayer, const std::vector<u32>& auIDs)
	{
		Vand_Movement_System& rxMoves = rxPlayer.Moves();
		rxMoves.m_uNumCachedAttractors = 0;
		for (u32 uID : auIDs)
			rxMoves.m_apxCachedAttractors[rxMoves.m_uNumCachedAttractors++] =
				Kelvo_Attractor_System::s_pxInstance->FindCompiledAttractor(uID);
	}
	void SetTable(const std::vector<Kelvo_Attractor_Compiled>& axTable)
	{
		m_axTable = axTable;
		Kelvo_Attractor_System::s_pxInstance->SetCompiledAttractors(m_axTable.data(), u32(m_axTable.size()));
	}
	static void RecordInteraction(const Kelvo_Message* pxMsg)
	{
		if (pxMsg->GetMsgID() == Vand_ServerEntity_InteractionTrigger::kusMsgID && pxMsg->GetDataSize() >= 4)
		{
			const u8* puc = static_cast<const u8*>(pxMsg->GetData());
			s_auInteractions.push_back(u32(puc[0]) << 24 | u32(puc[1]) << 16 | u32(puc[2]) << 8 | puc[3]);
		}
	}

	static inline std::vector<u32> s_auInteractions;
	Test_HierarchyLoad m_xMarkers;
	const Kelvo_AnimTable* m_pxClimbTable = nullptr;
	std::vector<Player> m_axPlayers;
	std::vector<Kelvo_Attractor_Compiled> m_axTable;
	Kelvo_Network::MessageHandler m_pfnSavedServerHandler = nullptr;
};
