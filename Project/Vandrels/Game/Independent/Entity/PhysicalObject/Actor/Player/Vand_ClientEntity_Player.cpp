#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"

#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Object.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_GameCamera.h"
#include "Project/Vandrels/Game/Independent/Player/Vand_Player.h"

Kelvo_Hashed_List<Vand_ClientEntity_Player> Vand_ClientEntity_Player::s_xList(Vand_ClientEntity_Player::kuHashSize);
bool Vand_ClientEntity_Player::s_bFlyCamera = false;
f32 Vand_ClientEntity_Player::s_fFlySpeed = 15.0f;

Vand_ClientEntity_Player::Vand_ClientEntity_Player(u32 uGuid, VAND_CHARACTER_TYPE eCharacterType)
	: Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_Actor(uGuid), m_eCharacterType(eCharacterType), m_pxGameCamera(new Vand_GameCamera(*this))
{
	s_xList.Add(this);
}

Vand_ClientEntity_Player::~Vand_ClientEntity_Player()
{
	s_xList.Remove(this);
	delete m_pxGameCamera;
}

void Vand_ClientEntity_Player::AddConsoleCommands()
{
	Kelvo_CommandConsole::AddVar(u"Player.FlyCamera", &s_bFlyCamera, Kelvo_CommandConsole::REMOVE_AT_RESET, 0);
	Kelvo_CommandConsole::AddVar(u"Player.FlySpeed", &s_fFlySpeed, 0.1f, 100.0f, Kelvo_CommandConsole::REMOVE_AT_RESET, 0);
}

void Vand_ClientEntity_Player::UpdateCamera()
{
	Vand_CameraModeList& rxModes = m_pxGameCamera->m_xModeList;
	if (s_bFlyCamera != (rxModes.GetDebugFlyCam() != nullptr))
		rxModes.ToggleDebugFlyCam();
	if (m_bNeedToSetCamIdx)
	{
		if (const Vand_Player* pxLocal = Vand_Player::FindPlayer(m_uOwnerGUID))
		{
			m_pxGameCamera->m_iCameraIndex = pxLocal->GetLocalPlayerIndex();
			m_bNeedToSetCamIdx = false;
		}
	}
	m_pxGameCamera->Update();
}

const Vand_Player_ControlData* Vand_ClientEntity_Player::GetControlData() const
{
	if (m_uOwnerGUID == NO_GUID)
		return nullptr;
	const Vand_Player* pxLocal = Vand_Player::FindPlayer(m_uOwnerGUID);
	return pxLocal ? &pxLocal->GetControlData() : nullptr;
}

void Vand_ClientEntity_Player::DetachCamera(bool bDetach) { m_pxGameCamera->m_bDetached = bDetach; }

f32 Vand_ClientEntity_Player::GetHeightForCamera() const
{
	if (!m_pxDynamicObject || !m_pxDynamicObject->m_pxCollisionObject)
		return 0.0f;
	return -m_pxDynamicObject->m_pxCollisionObject->m_xBoundingBox.MinY;
}

Vand_ClientEntity_Player* Vand_ClientEntity_Player::FindPlayer(u32 uGuid)
{
	return s_xList.Find(uGuid, [](const Vand_ClientEntity_Player& rx) { return !rx.IsReadyToBeDestroyed(); });
}

void Vand_ClientEntity_Player::StartShakeForAllPlayers(f32 fAmplitude, f32 fFrequency, f32 fDuration, u32 uSourceGuid,
													   f32 fMaxDistance)
{
	for (Kelvo_Hashed_List_It<Vand_ClientEntity_Player> xIt(s_xList); !xIt.Done(); xIt.Next())
		xIt.GetCurrent()->m_pxGameCamera->StartShake(fAmplitude, fFrequency, fDuration, uSourceGuid, fMaxDistance);
}

void Vand_ClientEntity_Player::StartShakeForAllPlayers(f32 fAmplitude, f32 fFrequency, f32 fDuration,
													   const Kelvo_Vector_3& xSourcePosition, f32 fMaxDistance)
{
	for (Kelvo_Hashed_List_It<Vand_ClientEntity_Player> xIt(s_xList); !xIt.Done(); xIt.Next())
		xIt.GetCurrent()->m_pxGameCamera->StartShake(fAmplitude, fFrequency, fDuration, xSourcePosition, fMaxDistance);
}
