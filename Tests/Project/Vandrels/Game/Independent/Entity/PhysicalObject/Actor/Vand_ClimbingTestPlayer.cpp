/*
 * Plays a player through its real movement system, one Update per frame, and records what
 * happened. A frame lets the script set the input, takes over the place the physics body has
 * reached, prepares the model, runs the player's own update and then applies the current move to
 * entity and body. A move either dictates the position or gives a velocity; in the second case the
 * body moves between frames and the next Update fetches the result, with m_bBodyMoves carrying
 * that choice across. The record holds the names of the moves with their first frames, one place
 * per frame and the heights of the ladder climb.
 */
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClimbingTestPlayer.h"

#include <cmath>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Tween.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Box.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClimbingMoveSet.h"

namespace
{
typedef Kelvo_Vector_3 V;
// The body: 0.8 m wide and deep, 1.8 m tall, standing on its origin.
const Kelvo_Collision_Box g_xBody(-0.4f, 0.4f, -1.8f, 0.0f, -0.4f, 0.4f);
} // namespace

// The order of the last two steps matters: the move set fills the movement system and dereferences
// it, so the system has to exist first.
Vand_ClimbingTestPlayer::Vand_ClimbingTestPlayer(u32 uGuid)
	: Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_Player(uGuid, VAND_CHARACTER_TYPE_TOVIK)
{
	m_bClientControlsShapeSkinAndAnim = true;
	m_pxMovementSystem = new Vand_Movement_System(this);
	m_pxSet = std::make_unique<Vand_ClimbingMoveSet>(*this);
}

// Clears the shared pointer only if it still refers to this player, so destroying an older player
// does not lose a newer one.
Vand_ClimbingTestPlayer::~Vand_ClimbingTestPlayer()
{
	if (s_pxLast == this)
		s_pxLast = nullptr;
}

// Builds the player from its first update message, under the sender's GUID, and remembers it in
// s_pxLast, where the latest player replaces the one before.
Kelvo_Entity_Client* Vand_ClimbingTestPlayer::Create(const Kelvo_Message* pxMsg)
{
	auto* pxPlayer = new Vand_ClimbingTestPlayer(pxMsg->GetFromGuid());
	// Its server half is an actor: the update is the actor's 140 bytes, set up as the actor's.
	pxPlayer->Vand_ClientEntity_Actor::InitialiseFromUpdateMsg(pxMsg);
	// Makes a body only if the initialisation has not left one, so an existing body is kept.
	if (!pxPlayer->m_pxDynamicObject)
		pxPlayer->m_pxDynamicObject = Kelvo_Physics_Object::Create(KELVO_PHYSICS_OBJECT_ACTOR);
	// Players share this one box by address; it is a constant at file scope, so it outlives them.
	pxPlayer->m_pxDynamicObject->SetCollisionObject(&g_xBody);
	pxPlayer->m_pxDynamicObject->SetGravityScale(3.0f);
	pxPlayer->m_pxDynamicObject->SetAssociatedEntityGuid(pxPlayer->GetGuid());
	// The world stops it, not other bodies (its server half's, where there is one, stands where it starts).
	pxPlayer->m_pxDynamicObject->SetIgnoreDynamicObjects(true);
	s_pxLast = pxPlayer;
	return pxPlayer;
}

// Entity and body are moved together. If the body stayed behind, the next Update could pull the
// entity back to the body's old place.
void Vand_ClimbingTestPlayer::Stand(const V& xAt, f32 fHeading)
{
	Kelvo_Matrix_3x3 m;
	Kelvo_Euler_3(0.0f, fHeading, 0.0f).ToMatrix(m);
	Kelvo_Entity_Renderable::TeleportTo(xAt, m);
	m_pxDynamicObject->TeleportTo(xAt);
	m_fControlOrientY = fHeading;
}

// The speed is the length of the push, capped at 1: (0.3, 0.4) gives 0.5, while (1, 1) has length
// 1.41 and gives 1. The world direction is taken as given and not derived from x and y, so the
// caller has to keep them consistent.
void Vand_ClimbingTestPlayer::Stick(f32 x, f32 y, const V& xWorld)
{
	const f32 fPush = std::sqrt(x * x + y * y);
	m_xControlDirection = Kelvo_Vector_2(x, y);
	m_xMovementStickDirection = Kelvo_Vector_2(x, y);
	m_fControlSpeed = fPush > 1.0f ? 1.0f : fPush;
	m_xWorldspaceControlDir = xWorld;
}

// Gives the frame of the first entry with that name, so a later return to the same move is not
// found. The name "-" finds the first frame without a move, and -1 means no entry.
int Vand_ClimbingTestPlayer::StartOf(const std::string& xName) const
{
	for (size_t i = 0; i < m_axTimeline.size(); ++i)
		if (m_axTimeline[i] == xName)
			return m_aiStarts[i];
	return -1;
}

// The timeline and its start frames are cleared together because StartOf uses one index for both.
// The frame counter restarts too, so the script sees frame 0 again.
void Vand_ClimbingTestPlayer::ClearRecord()
{
	m_axTimeline.clear();
	m_aiStarts.clear();
	m_axPlaces.clear();
	m_afClimbHeights.clear();
	m_iFrame = 0;
}

void Vand_ClimbingTestPlayer::Update()
{
	// Runs before everything else so that input set for a frame takes effect in that same frame.
	if (m_pfnScript)
		m_pfnScript(*this, m_iFrame);
	// Skipped after a move that dictated the position, since Follow has already placed both entity
	// and body.
	if (m_bBodyMoves)
		Kelvo_Entity_Renderable::TeleportTo(m_pxDynamicObject->GetPosition(), Kelvo_Entity_Renderable::GetCurrentOrientation());
	if (Kelvo_Animation* pxModel = GetModelAnimation())
	{
		pxModel->UpdateTimers(-1.0f, false);
		pxModel->UpdateBoundingBox(GetCurrentPosition(), GetCurrentOrientation());
		if (m_bPoseAtRest)
			Pose(*pxModel);
		pxModel->m_xPosition = GetCurrentPosition();
		pxModel->m_xOrient.FromMatrix(GetCurrentOrientation());
	}
	// Remembered because the climb may end inside the update; its last height would be missed if
	// only the move current afterwards were looked at.
	const Vand_Move* pxBefore = m_pxMovementSystem->GetCurrentMove();
	Vand_ClientEntity_Player::Update();
	const Vand_Move_LadderClimbUp* pxClimb = m_pxSet->m_pxLadderClimbUp;
	// A height is stored only when it differs from the last one, so a climb that keeps its start
	// for many frames adds a single entry.
	if ((pxBefore == pxClimb || m_pxMovementSystem->GetCurrentMove() == pxClimb) &&
		(m_afClimbHeights.empty() || m_afClimbHeights.back() != pxClimb->m_xInitialPosition.y))
		m_afClimbHeights.push_back(pxClimb->m_xInitialPosition.y);
	Follow();
	const Vand_Move* pxMove = m_pxMovementSystem->GetCurrentMove();
	const std::string xName = pxMove ? pxMove->GetName() : "-";
	// Adds an entry only when the name changes: "-", "-", "Vand_Move_LadderRest" over frames 0 to
	// 2 gives two entries, starting at 0 and 2. A move that restarts directly into itself adds
	// none.
	if (m_axTimeline.empty() || m_axTimeline.back() != xName)
	{
		m_axTimeline.push_back(xName);
		m_aiStarts.push_back(m_iFrame);
	}
	// Stored each frame, unlike the timeline, so the index is the frame number since the last
	// ClearRecord.
	m_axPlaces.push_back(GetCurrentPosition());
	++m_iFrame;
}

// Lets the first client update through and reports later ones as handled without applying them, so
// they cannot overwrite the state the script drives. Other messages go on to the actor's handler.
bool Vand_ClimbingTestPlayer::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (pxMsg->GetMsgID() == MSG_CLIENT_UPDATE && m_bHadFirstUpdate)
		return true;
	m_bHadFirstUpdate = m_bHadFirstUpdate || pxMsg->GetMsgID() == MSG_CLIENT_UPDATE;
	return Vand_ClientEntity_Actor::HandleMessage(pxMsg);
}

// The model's bones at rest, as the last render would leave it where nothing draws.
void Vand_ClimbingTestPlayer::Pose(Kelvo_Animation& rxModel) const
{
	Kelvo_Hierarchy_Tween& rxStore = *rxModel.GetTweenStore();
	// Without a skin the count is 0, so the loop below never touches the missing skin.
	const s32 iBones = rxModel.GetSkin() ? rxModel.GetSkin()->NumberOfBones : 0;
	if (rxStore.GetNumberOfBones() != u32(iBones))
		rxStore.SetNumberOfBones(u32(iBones));
	for (s32 i = 0; i < iBones; ++i)
		rxStore.m_pxPosition[i] = rxModel.GetSkin()->BoneRestPose[i];
	// The rest pose is copied without a transform, so it is marked valid but not in world space.
	rxStore.SetFlag(Kelvo_Hierarchy_Tween::kuPositionDataValid, true);
	rxStore.SetFlag(Kelvo_Hierarchy_Tween::kuPositionDataInWorldspace, false);
}

// Does the moving for the current move. With no move at all, the stick walks the body.
void Vand_ClimbingTestPlayer::Follow()
{
	const Vand_Move* pxMove = m_pxMovementSystem->GetCurrentMove();
	Kelvo_Matrix_3x3 xFacing = Kelvo_Entity_Renderable::GetCurrentOrientation();
	if (pxMove && !pxMove->GetUseOwnerOri())
		xFacing = m_pxMovementSystem->GetMoveOrientation();
	if (pxMove && !pxMove->IsVelocityBased())
	{
		const V xAt = m_pxMovementSystem->m_xMovePosition;
		Kelvo_Entity_Renderable::TeleportTo(xAt, xFacing);
		m_pxDynamicObject->TeleportTo(xAt);
		// Stops the body from drifting on with the speed of an earlier move while the position is
		// dictated.
		m_pxDynamicObject->SetLinVelocity(V(0, 0, 0));
		m_bBodyMoves = false;
		return;
	}
	// Only the facing changes here; the position follows from the velocity and is fetched in the
	// next Update.
	Kelvo_Entity_Renderable::TeleportTo(Kelvo_Entity_Renderable::GetCurrentPosition(), xFacing);
	// Without a move, a half push along a world direction of length 1 gives half of kfWalkSpeed.
	m_pxDynamicObject->SetLinVelocity(pxMove ? m_pxMovementSystem->GetMoveVelocity()
											 : m_xWorldspaceControlDir * (kfWalkSpeed * m_fControlSpeed));
	m_bBodyMoves = true;
}
