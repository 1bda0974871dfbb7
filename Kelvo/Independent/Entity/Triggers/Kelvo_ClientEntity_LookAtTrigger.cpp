/*
 * Counts how many local players' cameras look at a point in the world, or fail to, and reports a
 * changed count to the server. One timer serves two phases in Update: until message 121 arrives it
 * paces the repeated settings request, afterwards it paces TestCameras. TestCameras makes one
 * camera current at a time, because IsCameraLooking and PassesViewTest read whichever camera is
 * current. A camera has to pass the distance limits, then the view test, then the cone and sight
 * test shared with the server class.
 */
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ClientEntity_LookAtTrigger.h"

#include <cmath>

#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Player.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_Message_LookAtTrigger.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_LookAtTrigger.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"

namespace
{
typedef Kelvo_ServerEntity_LookAtTrigger Server;

Kelvo_Entity_Client* CreateFromChunk(Kelvo_Entity_ChunkData& rxData) { return Kelvo_ClientEntity_LookAtTrigger::Create(rxData.GetGuid()); }
// The sender's GUID becomes the new entity's own, so whatever the entity later sends to Guid is
// addressed to that sender.
Kelvo_Entity_Client* CreateFromUpdate(const Kelvo_Message* pxMsg) { return Kelvo_ClientEntity_LookAtTrigger::Create(pxMsg->From); }

// 2 / pi: the field-of-view scale is 1 for a 90-degree view.
constexpr f32 kfTwoOverPi = 0.63662f;

Kelvo_Vector_3 Vector(const Kelvo_BE<f32>* pafValues) { return Kelvo_Vector_3(pafValues[0], pafValues[1], pafValues[2]); }
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xClientCreators, Kelvo_ClientEntity_LookAtTrigger::CLASSIFICATION,
							  CreateFromChunk);
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Entity_System::s_xClientCreatorsByMessage, Server::MSG_CLIENT_UPDATE, CreateFromUpdate);

Kelvo_ClientEntity_LookAtTrigger* Kelvo_ClientEntity_LookAtTrigger::Create(u32 uGuid) { return new Kelvo_ClientEntity_LookAtTrigger(uGuid); }

Kelvo_ClientEntity_LookAtTrigger::Kelvo_ClientEntity_LookAtTrigger(u32 uGuid) : Kelvo_Entity_Client(uGuid)
{
	Classification = CLASSIFICATION;
	AddToUpdateableList();
	RequestCreationData();
}

Kelvo_ClientEntity_LookAtTrigger::~Kelvo_ClientEntity_LookAtTrigger() { RemoveFromUpdateableList(); }

void Kelvo_ClientEntity_LookAtTrigger::RequestCreationData() const
{
	Send(Kelvo_Network::CreateMessage(Server::MSG_REQUEST_CREATE, 0, Classification, nullptr), Guid);
}

void Kelvo_ClientEntity_LookAtTrigger::TakeCreationData(const Kelvo_Message& rxMsg)
{
	const auto* pxData = rxMsg.GetPayload<Kelvo_Message_LookAtTrigger_Create>();
	// Without a payload the fields keep their values; on a fresh entity m_iSpecifiedPlayer is then
	// still kiNoPlayer, so Update never gets as far as a test.
	if (!pxData)
		return;
	m_bActive = pxData->m_ucActive != 0;
	m_fMaxDistance = pxData->m_fMaxDistance;
	m_fMinDistance = pxData->m_fMinDistance;
	m_bUseScreenArea = pxData->m_ucUseScreenArea != 0;
	m_fFirstFloat = pxData->m_fFirstFloat;
	m_fSecondFloat = pxData->m_fSecondFloat;
	m_bUseLOS = pxData->m_ucUseLOS != 0;
	m_bTriggerOnNotLooking = pxData->m_ucTriggerOnNotLooking != 0;
	m_fInwardConeCosMaxAngle = pxData->m_fInwardConeCosMaxAngle;
	m_bAdjustForFOV = pxData->m_ucAdjustForFOV != 0;
	m_iSpecifiedPlayer = pxData->m_iSpecifiedPlayer;
	m_xPosition = Vector(pxData->m_afPosition);
	m_xDirection = Vector(pxData->m_afDirection);
}

bool Kelvo_ClientEntity_LookAtTrigger::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (!pxMsg)
		return Kelvo_Entity::HandleMessage(pxMsg);
	switch (pxMsg->GetMsgID())
	{
	case Server::MSG_CREATE:
		if (pxMsg->GetDataSize() != 0)
			TakeCreationData(*pxMsg);
		m_bReceivedCreateMessage = true;
		// The random fraction of the interval spreads out the first tests of triggers whose
		// settings arrive together, so that their camera and sight tests need not fall in the same
		// frame.
		m_fUpdateTimer = Server::kfTestInterval * Kelvo_Random::s_xSeededGenerator.NextUnit();
		return true;
	case Server::MSG_CLIENT_UPDATE:
		if (pxMsg->GetDataSize() != 0)
			if (const auto* pxUpdate = pxMsg->GetPayload<Kelvo_Message_LookAtTrigger_Update>())
				m_bActive = pxUpdate->m_ucActive != 0;
		return true;
	default:
		return Kelvo_Entity::HandleMessage(pxMsg);
	}
}

void Kelvo_ClientEntity_LookAtTrigger::Update()
{
	const f32 fDt = Kelvo_Timers::s_fGameTime;
	if (!m_bReceivedCreateMessage)
	{
		m_fUpdateTimer -= fDt;
		if (m_fUpdateTimer <= 0.0f)
		{
			m_fUpdateTimer = kfRequestInterval;
			RequestCreationData();
		}
		return;
	}
	// While inactive the timer stands still and the last count is kept without a message, so the
	// first test after reactivation is compared with the count from before.
	if (!m_bActive || m_iSpecifiedPlayer == kiNoPlayer)
		return;
	m_fUpdateTimer -= fDt;
	if (m_fUpdateTimer <= 0.0f)
		TestCameras();
}

void Kelvo_ClientEntity_LookAtTrigger::TestCameras()
{
	// The timer restarts from the full interval instead of adding it to the remainder, so a long
	// frame leads to one test and not to several in a row.
	m_fUpdateTimer = Server::kfTestInterval;
	const s32 iOld = m_iNumberCurrentlyTriggering;
	m_iNumberCurrentlyTriggering = 0;
	const u32 uCurrentCamera = Kelvo_Camera::s_uCameraIndex;
	const u32 uCameras = u32(Kelvo_Camera::GetNumberOfCameras());
	u32 i = 0;
	for (Kelvo_Hashed_List_It<Kelvo_Entity_Player> xIt(Kelvo_Entity_Player::s_xList); !xIt.Done(); xIt.Next(), ++i)
	{
		// Skipped players still advance i in the loop header, which keeps each camera index paired
		// with the player's place in the list.
		if (i >= uCameras)
			continue;
		if (m_iSpecifiedPlayer != kiAnyPlayer && xIt.GetCurrent()->GetGuid() != kuFirstPlayerGuid + u32(m_iSpecifiedPlayer))
			continue;
		Kelvo_Camera::SetCameraIndex(i);
		// The comparison inverts the result when m_bTriggerOnNotLooking is set: a camera then
		// counts if it fails any part of the test, being out of the distance range included.
		if (IsCameraLooking() != m_bTriggerOnNotLooking)
			++m_iNumberCurrentlyTriggering;
	}
	Kelvo_Camera::SetCameraIndex(uCurrentCamera);
	if (m_iNumberCurrentlyTriggering == iOld)
		return;
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(Server::MSG_COUNT_CHANGED, sizeof(Kelvo_Message_LookAtTrigger_Count),
														Classification, nullptr);
	if (!pxMsg)
		return;
	auto* pxCount = pxMsg->GetPayloadToFill<Kelvo_Message_LookAtTrigger_Count>();
	pxCount->m_iPrevious = iOld;
	pxCount->m_iNew = m_iNumberCurrentlyTriggering;
	Send(pxMsg, Guid);
}

// The screen-area branch uses neither argument; it projects m_xPosition through the current
// camera, so the right camera must be set before the call.
bool Kelvo_ClientEntity_LookAtTrigger::PassesViewTest(const Kelvo_Vector_3& xForward, const Kelvo_Vector_3& xDirection) const
{
	if (!m_bUseScreenArea)
	{
		const f32 fCos = xForward * xDirection;
		// A cosine falls as its angle grows, so the largest angle gives the lower bound: angles
		// from 0 to 60 degrees are stored as 0.5 and 1.
		return m_fFirstFloat <= fCos && fCos <= m_fSecondFloat;
	}
	Kelvo_Vector_3 xScreen = m_xPosition;
	Kelvo_Camera::ProjectWorldCoordsToScreenSpace(xScreen, false);
	const f32 fX = std::fabs(xScreen.x - 0.5f), fY = std::fabs(xScreen.y - 0.5f);
	// Both zones are measured from the screen centre at 0.5. An edge zone of 0.2 gives fEdge 0.4,
	// which accepts 0.1 to 0.9 on each axis; a centre zone of 0.5 gives fCentre 0.25, which
	// rejects points strictly between 0.25 and 0.75 on both axes.
	const f32 fEdge = 0.5f * (1.0f - m_fFirstFloat);
	const f32 fCentre = 0.5f * m_fSecondFloat;
	return xScreen.z > 0.0f && fX <= fEdge && fY <= fEdge && (fX >= fCentre || fY >= fCentre);
}

bool Kelvo_ClientEntity_LookAtTrigger::IsCameraLooking() const
{
	const Kelvo_CameraData& rxCamera = Kelvo_Camera::GetCurrentCamera();
	Kelvo_Vector_3 xDirection;
	const f32 fDistance = Server::DirectionTo(rxCamera.Position, m_xPosition, xDirection);
	f32 fMax = m_fMaxDistance, fMin = m_fMinDistance;
	if (m_bAdjustForFOV)
	{
		// A narrower view stretches both distance limits: at 60 degrees the scale is about 0.667,
		// so a maximum of 30 becomes 45.
		const f32 fScale = 2.0f * rxCamera.HalfFieldOfViewX * kfTwoOverPi;
		fMax /= fScale;
		fMin /= fScale;
	}
	if (fDistance < fMin || fDistance > fMax)
		return false;
	// The cone and sight test comes last, so it is run only for cameras that have passed the
	// distance and view tests.
	return PassesViewTest(rxCamera.Orientation.GetColumn3(), xDirection) &&
		   Server::PassesConeAndSight(rxCamera.Position, xDirection, fDistance, m_xDirection, m_fInwardConeCosMaxAngle,
									  m_bUseLOS);
}
