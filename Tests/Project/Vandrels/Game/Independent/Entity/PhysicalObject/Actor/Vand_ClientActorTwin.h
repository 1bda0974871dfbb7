#pragma once
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"

// A twin that runs moves without a body: it owns a movement system (its moves are built by the
// derived test class) and, after each update, takes the place the current move publishes (or its
// velocity, integrated over the frame) and its facing as its own, as a body would. The server's
// first update sets it up; later ones do not move it.
class Vand_MovingClientActorTwin : public Vand_ClientEntity_Actor
{
public:
	explicit Vand_MovingClientActorTwin(u32 uGuid) : Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_Actor(uGuid)
	{
		m_bClientControlsShapeSkinAndAnim = true;
		m_pxMovementSystem = new Vand_Movement_System(this);
	}
	void Update() override
	{
		Vand_ClientEntity_Actor::Update();
		const Vand_Movement_System& rxMoves = *m_pxMovementSystem;
		const Vand_Move* pxMove = rxMoves.GetCurrentMove();
		if (!pxMove)
			return;
		Kelvo_Vector_3 xAt = GetCurrentPosition();
		if (pxMove->IsVelocityBased())
			xAt += rxMoves.GetMoveVelocity() * Kelvo_Timers::s_fGameTime;
		Kelvo_Entity_Renderable::TeleportTo(xAt, rxMoves.GetMoveOrientation());
		m_xCurrentVelocity = rxMoves.GetMoveVelocity();
	}
	bool HandleMessage(const Kelvo_Message* pxMsg) override
	{
		if (pxMsg->GetMsgID() == MSG_CLIENT_UPDATE && m_bHadFirstUpdate)
			return true;
		m_bHadFirstUpdate = m_bHadFirstUpdate || pxMsg->GetMsgID() == MSG_CLIENT_UPDATE;
		return Vand_ClientEntity_Actor::HandleMessage(pxMsg);
	}

private:
	bool m_bHadFirstUpdate = false;
};
