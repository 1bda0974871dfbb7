#pragma once
// The non-player characters' moves over a client actor: the table entries they play mapped to clips
// "eN" of 0.5 s (the ladder climbs to clips that rise or sink a unit a second), a test ladder, and start
// payloads carrying a landing point, a target GUID or a ladder.
#include <cstring>

#include "Kelvo/Independent/Attractors/Kelvo_Attractor_Compiled.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ClientActor_NPC.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_MoveReactionTest.h"
#include "Tools/Lib/Tool_AttractorBuilder.h"

class Vand_NPCMoveTest : public Vand_MoveReactionTest
{
public:
	static constexpr u32 kauNPCEntries[] = {17, 18, 22, 30, 40, 76, 77, 79, 80, 147, 148, 149, 150};
	static constexpr u32 kuEntryClimbUp = 83, kuEntryClimbDown = 84;
	static constexpr u32 kuLadder = 7;
	// A table long enough for the dash entries (up to 150), in place of the moves' usual one.
	static constexpr u32 kuNPCTable = 0x7AB1E101;

	// A non-player character with a movement system of the test's own (whatever moves the class
	// builds), the rig's model and the table.
	class NPCOwner : public Vand_ClientActor_NPC
	{
	public:
		explicit NPCOwner(u32 uGuid) : Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientActor_NPC(uGuid)
		{
			m_bClientControlsShapeSkinAndAnim = true;
			delete m_pxMovementSystem;
			m_pxMovementSystem = new System(this);
		}
		System& Moves() { return *m_pxMovementSystem; }
	};

protected:
	NPCOwner* MakeNPC(u32 uGuid = kuOwner)
	{
		auto* pxNPC = new NPCOwner(uGuid);
		pxNPC->SetSkin(Kelvo_GetHashID(Test_AnimationRig::kszSkin));
		pxNPC->m_pxAnimTable = m_pxTable;
		return pxNPC;
	}
	// Frames of 0.1 s of an NPC's moves with its model's clock.
	static void NPCFrames(NPCOwner& rxNPC, int iFrames)
	{
		Kelvo_Timers::s_fGameTime = 0.1f;
		for (int i = 0; i < iFrames; ++i)
		{
			rxNPC.GetModelAnimation()->UpdateTimers(Kelvo_Timers::s_fGameTime, true);
			rxNPC.Moves().Update();
		}
	}
	static const char* NPCCurrent(const NPCOwner& rxNPC)
	{
		const Vand_Move* pxMove = rxNPC.GetMovementSystem()->GetCurrentMove();
		return pxMove ? pxMove->GetName() : "-";
	}

	void SetUp() override
	{
		Vand_MoveReactionTest::SetUp();
		std::vector<Tool_HierarchyWriter::Anim> axClips;
		Kelvo_AnimTable* pxTable = Kelvo_AnimTable_System::s_xHandler.AddNewTable(kuNPCTable, 151, 1);
		ASSERT_NE(pxTable, nullptr);
		pxTable->m_uNoOfWeaponStates = 1;
		pxTable->WriteEntry(0, kuEntryIdle, 0, Kelvo_GetHashID("idle"));
		for (u32 uEntry : kauEntries)
			pxTable->WriteEntry(0, uEntry, 0, Clip(uEntry));
		for (u32 uEntry : kauNPCEntries)
		{
			axClips.push_back(Test_AnimationRig::Clip("e" + std::to_string(uEntry), {{{0, 0}}}, 0.5f));
			pxTable->WriteEntry(0, uEntry, 0, Clip(uEntry));
		}
		axClips.push_back(Tool_MoveClips::Shift("climb_up", Test_AnimationRig::kiBones, Kelvo_Vector_3(0, -1, 0)));
		axClips.push_back(Tool_MoveClips::Shift("climb_down", Test_AnimationRig::kiBones, Kelvo_Vector_3(0, 1, 0)));
		pxTable->WriteEntry(0, kuEntryClimbUp, 0, Kelvo_GetHashID("climb_up"));
		pxTable->WriteEntry(0, kuEntryClimbDown, 0, Kelvo_GetHashID("climb_down"));
		m_pxRig->Load(axClips);
		m_pxTable = pxTable;
		// The test ladder from its foot at (0, 0, 2) up to (0, -4, 2), facing (0, 0, -1).
		m_axLadders = {Tool_AttractorBuilder::Ladder(kuLadder)};
		Kelvo_Attractor_System::s_pxInstance->SetCompiledAttractors(m_axLadders.data(), u32(m_axLadders.size()));
	}

	static void PutWord(std::vector<u8>& rauc, u32 uAt, u32 uWord)
	{
		for (u32 b = 0; b < 4; ++b)
			rauc[uAt + b] = u8(uWord >> (24 - 8 * b));
	}
	static void PutVector(std::vector<u8>& rauc, u32 uAt, const Kelvo_Vector_3& v)
	{
		const f32 af[3] = {v.x, v.y, v.z};
		for (u32 i = 0; i < 3; ++i)
		{
			u32 u;
			std::memcpy(&u, &af[i], 4);
			PutWord(rauc, uAt + 4 * i, u);
		}
	}
	// A forced start of the move with a target position (a landing point).
	static std::vector<u8> StartTo(u32 uMoveID, const Kelvo_Vector_3& xTarget)
	{
		std::vector<u8> auc = StartPayload(uMoveID, true);
		PutVector(auc, 24, xTarget);
		return auc;
	}
	// A forced start with the word at byte 36 (a target GUID or, at 40, a ladder) as the AI sends them.
	static std::vector<u8> StartWithTarget(u32 uMoveID, u32 uTargetGuid)
	{
		std::vector<u8> auc = StartPayload(uMoveID, true, false, 40);
		PutWord(auc, 36, uTargetGuid);
		return auc;
	}
	static std::vector<u8> LadderStart(u32 uMoveID, u32 uLadder)
	{
		std::vector<u8> auc = StartPayload(uMoveID, true, false, 44);
		PutWord(auc, 40, uLadder);
		return auc;
	}
	// The dazed reports (0x8051) the server twin received, as their one byte.
	static std::vector<u8> DazedReports(const ServerTwin& rxTwin)
	{
		std::vector<u8> auc;
		for (const ServerTwin::Seen& rx : rxTwin.m_axSeen)
			if (rx.m_usID == Vand_ClientEntity_Actor::MSG_DAZED && rx.m_aucPayload.size() == 1)
				auc.push_back(rx.m_aucPayload[0]);
		return auc;
	}

	std::vector<Kelvo_Attractor_Compiled> m_axLadders;
};
