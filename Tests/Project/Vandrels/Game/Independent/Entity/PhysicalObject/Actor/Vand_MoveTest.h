#pragma once
// Moves over a client actor: an owner whose permission to move and fidget the test sets, with the rig's
// model and a table of an idle, a walk (2 units forward in 1 s) and a turn; a server twin recording the
// messages the moves send it; what reaches the server itself (the interaction reports), once asked
// for; start payloads; the attractor system running.
#include <vector>

#include "Kelvo/Independent/Animation/Kelvo_AnimTable_System.h"
#include "Kelvo/Independent/Attractors/Kelvo_Attractor_System.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"
#include "Project/Vandrels/Game/Independent/Entity/Triggers/Vand_ServerEntity_InteractionTrigger.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ActorTest.h"
#include "Tests/Support/Test_AnimationRig.h"
#include "Tools/Lib/Tool_MoveClips.h"

class Vand_MoveTest : public Vand_ActorTest
{
public:
	typedef Vand_Movement_System System;
	static constexpr u32 kuOwner = 4100;
	static constexpr u32 kuTable = 0x7AB1E100;
	// Table entries: 0 idle, 1 walk (2 units forward in 1 s), 2 turn.
	static constexpr u32 kuEntryIdle = 0, kuEntryWalk = 1, kuEntryTurn = 2;

	// An actor whose permission to move and fidget the test sets.
	class Owner : public Vand_ClientEntity_Actor
	{
	public:
		explicit Owner(u32 uGuid) : Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_Actor(uGuid)
		{
			m_bClientControlsShapeSkinAndAnim = true;
			m_pxMovementSystem = new System(this);
		}
		bool CanCurrentlyUseMoves() const override { return m_bCanMove; }
		u32 GetFidgetHashID() const override { return m_uFidget; }
		void ClearFidgetHash() override { m_uFidget = 0; }
		System& Moves() { return *m_pxMovementSystem; }
		void Place(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation = Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1))
		{
			Kelvo_Entity_Renderable::TeleportTo(xPosition, xOrientation);
		}
		void SetRenderedVelocity(const Kelvo_Vector_3& xVelocity) { m_xCurrentVelocity = xVelocity; }
		bool m_bCanMove = true;
		u32 m_uFidget = 0;
	};

	// The server twin: the move messages the client side's moves send it.
	struct ServerTwin : Kelvo_Entity_Server
	{
		explicit ServerTwin(u32 uGuid) : Kelvo_Entity_Server(uGuid) { Classification = Vand_ClientEntity_Actor::CLASSIFICATION; }
		bool HandleMessage(const Kelvo_Message* pxMsg) override
		{
			const u8* puc = static_cast<const u8*>(pxMsg->GetData());
			m_axSeen.push_back({pxMsg->GetMsgID(), pxMsg->GetFromGuid(), pxMsg->IsGuaranteed(),
								std::vector<u8>(puc, puc + pxMsg->GetDataSize())});
			return true;
		}
		struct Seen
		{
			u16 m_usID;
			u32 m_uFrom;
			bool m_bGuaranteed;
			std::vector<u8> m_aucPayload;
		};
		std::vector<Seen> m_axSeen;
	};

	static std::vector<u8> StartPayload(u32 uID, bool bForce = false, bool bFromSystem = false, u32 uSize = 36)
	{
		std::vector<u8> auc(uSize, 0);
		const u32 auWords[3] = {bFromSystem ? 0x80000000u : 0u, uID, bForce ? 0x80000000u : 0u};
		for (u32 w = 0; w < 3; ++w)
			for (u32 b = 0; b < 4 && 4 * w + b < uSize; ++b)
				auc[4 * w + b] = u8(auWords[w] >> (24 - 8 * b));
		return auc;
	}

	// A message that reached the server's own handler.
	struct ToServer
	{
		u16 m_usID;
		std::vector<u8> m_aucPayload;
	};
	static inline std::vector<ToServer> s_axToServer;
	// From now on the server's handler records what reaches it.
	static void RecordToServer()
	{
		Kelvo_Network::Shutdown();
		Kelvo_Network::Initialise(
			false, true,
			[](const Kelvo_Message* pxMsg)
			{
				const u8* puc = static_cast<const u8*>(pxMsg->GetData());
				s_axToServer.push_back({pxMsg->GetMsgID(), std::vector<u8>(puc, puc + pxMsg->GetDataSize())});
			},
			ClientHandler, 2, 2, 1, nullptr);
		s_axToServer.clear();
	}
	// The kinds of the interaction reports (0x8048) recorded, in order.
	static std::vector<u32> Interactions()
	{
		std::vector<u32> au;
		for (const ToServer& rx : s_axToServer)
			if (rx.m_usID == Vand_ServerEntity_InteractionTrigger::kusMsgID && rx.m_aucPayload.size() == 4)
				au.push_back(u32(rx.m_aucPayload[0]) << 24 | u32(rx.m_aucPayload[1]) << 16 | u32(rx.m_aucPayload[2]) << 8 |
							 rx.m_aucPayload[3]);
		return au;
	}

protected:
	void SetUp() override
	{
		Vand_ActorTest::SetUp();
		m_pxRig = new Test_AnimationRig;
		m_pxRig->Load({Test_AnimationRig::Clip("idle", {{{0, 0}}}), Tool_MoveClips::Walk("walk", Test_AnimationRig::kiBones),
					   Tool_MoveClips::Turn("turn", Test_AnimationRig::kiBones)});
		Kelvo_AnimTable* pxTable = Kelvo_AnimTable_System::s_xHandler.AddNewTable(kuTable, 65, 1);
		ASSERT_NE(pxTable, nullptr);
		pxTable->WriteEntry(0, kuEntryIdle, 0, Kelvo_GetHashID("idle"));
		pxTable->WriteEntry(0, kuEntryWalk, 0, Kelvo_GetHashID("walk"));
		pxTable->WriteEntry(0, kuEntryTurn, 0, Kelvo_GetHashID("turn"));
		pxTable->m_uNoOfWeaponStates = 1;
		m_pxTable = pxTable;
		Kelvo_Attractor_System::Initialise();
		Kelvo_Timers::s_fGameTime = 0.1f;
		m_fSavedSmoothed = Kelvo_Timers::s_fSmoothedFrameRate;
		Kelvo_Timers::s_fSmoothedFrameRate = 60.0f;
	}
	void TearDown() override
	{
		Vand_Game_Core::s_bRequestPause = false;
		Kelvo_Timers::s_fSmoothedFrameRate = m_fSavedSmoothed;
		Kelvo_Attractor_System::Shutdown();
		Vand_ActorTest::TearDown();
		Kelvo_AnimTable_System::Reset();
		delete m_pxRig;
	}

	// An owner at the place facing +Z, with the rig's model and the table when asked.
	Owner* MakeOwner(bool bModel = true, u32 uGuid = kuOwner)
	{
		auto* pxOwner = new Owner(uGuid);
		if (bModel)
			pxOwner->SetSkin(Kelvo_GetHashID(Test_AnimationRig::kszSkin));
		pxOwner->m_pxAnimTable = m_pxTable;
		return pxOwner;
	}
	static bool Send(Owner& rxOwner, u16 usID, const std::vector<u8>& aucPayload) { return Deliver(rxOwner, usID, aucPayload); }

	Test_AnimationRig* m_pxRig = nullptr;
	const Kelvo_AnimTable* m_pxTable = nullptr;
	f32 m_fSavedSmoothed = 0.0f;
};
