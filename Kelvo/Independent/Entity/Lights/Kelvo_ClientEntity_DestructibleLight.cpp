/*
 * Gives a destructible light its visible parts on the client. Each client update first goes to the
 * physical object's processing; if health is then above 0, the photon is made or refreshed and
 * UpdateCorona does the same for the corona. Update releases both once health has run out, and the
 * destructor does so at the end of the entity's life. The advanced light reuses UpdateCorona and
 * SetPhotonAndCoronaColour but makes its photon itself.
 */
#include "Kelvo/Independent/Entity/Lights/Kelvo_ClientEntity_DestructibleLight.h"

#include <algorithm>

#include "Kelvo/Independent/Entity/Lights/Kelvo_Message_Lights.h"
#include "Kelvo/Independent/Light/Kelvo_Photon_System.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Corona_Handler.h"

Kelvo_Hashed_List<Kelvo_ClientEntity_DestructibleLight> Kelvo_ClientEntity_DestructibleLight::s_xDestructibleLightList(
	Kelvo_ClientEntity_DestructibleLight::kuHashSize);

namespace
{
typedef Kelvo_Message_DestructibleLight_ClientUpdate LightUpdate;

void SetPhotonFlag(Kelvo_Photon& rxPhoton, u32 uFlag, bool bSet)
{
	rxPhoton.m_uFlags = bSet ? rxPhoton.m_uFlags | uFlag : rxPhoton.m_uFlags & ~uFlag;
}

void SetPhotonColour(Kelvo_Photon& rxPhoton, const LightUpdate& rxData)
{
	// Colour 255 at brightness 1 gives 1 / 255 x 0.5 x 255 = 0.5.
	const f32 k = Kelvo_ClientEntity_DestructibleLight::PhotonUnits(rxData.m_fBrightness);
	rxPhoton.m_fR = rxData.m_fR * k;
	rxPhoton.m_fG = rxData.m_fG * k;
	rxPhoton.m_fB = rxData.m_fB * k;
}
} // namespace

Kelvo_ClientEntity_DestructibleLight::Kelvo_ClientEntity_DestructibleLight()
{
	// A derived light's constructor runs later and puts its own classification here.
	Classification = CLASSIFICATION;
	s_xDestructibleLightList.Add(this);
	AddToUpdateableList();
}

Kelvo_ClientEntity_DestructibleLight::~Kelvo_ClientEntity_DestructibleLight()
{
	DestroyPhotonAndCorona();
	s_xDestructibleLightList.Remove(this);
	RemoveFromUpdateableList();
}

void Kelvo_ClientEntity_DestructibleLight::DestroyPhotonAndCorona()
{
	if (m_pxPhoton)
	{
		Kelvo_Photon_System::DestroyPhoton(m_pxPhoton);
		// Update comes here in every frame in which health is 0 or below, so without clearing the
		// pointer the same photon would be destroyed again.
		m_pxPhoton = nullptr;
	}
	if (m_iCoronaHandle != -1)
		Kelvo_Corona_System::s_xHandler.DestroyCorona(m_iCoronaHandle);
}

// Leaves kuDontLightEnv unset; HandleMessage sets it afterwards, for new and existing photons
// alike.
Kelvo_Photon* Kelvo_ClientEntity_DestructibleLight::CreatePhoton(const LightUpdate& rxData)
{
	Kelvo_Photon* pxPhoton = Kelvo_Photon_System::CreatePhoton();
	if (!pxPhoton)
		return nullptr;
	pxPhoton->m_xPosition = rxData.m_xPosition.Get();
	pxPhoton->m_fRange = rxData.m_fRange;
	SetPhotonColour(*pxPhoton, rxData);
	SetPhotonFlag(*pxPhoton, Kelvo_Photon::kuUseBoundingBox, (rxData.m_ucDestLightFlags & LightUpdate::kucUseBoundingBox) != 0);
	pxPhoton->m_xBoundingBox = rxData.m_xBoundingBox.Get();
	return pxPhoton;
}

bool Kelvo_ClientEntity_DestructibleLight::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (!pxMsg || pxMsg->GetMsgID() != MSG_CLIENT_UPDATE)
		return false;
	const LightUpdate* pxData = pxMsg->GetPayload<LightUpdate>();
	if (!pxData)
		return true;
	ProcessClientUpdate(pxData, pxMsg->SentTime, true);
	// Tested only after the update has been processed, so a light without health gets no new
	// photon or corona; Update removes those it still has.
	if (m_fHealth <= 0.0f)
		return true;
	if (!m_pxPhoton)
		m_pxPhoton = CreatePhoton(*pxData);
	else
	{
		m_pxPhoton->m_xPosition = pxData->m_xPosition.Get();
		m_pxPhoton->m_fRange = pxData->m_fRange;
		SetPhotonColour(*m_pxPhoton, *pxData);
	}
	// Tested again because the photon system may have had no photon to give.
	if (m_pxPhoton)
		SetPhotonFlag(*m_pxPhoton, Kelvo_Photon::kuDontLightEnv, (pxData->m_ucDestLightFlags & LightUpdate::kucDontLightEnv) != 0);
	UpdateCorona(pxData);
	return true;
}

void Kelvo_ClientEntity_DestructibleLight::Update()
{
	if (m_fHealth <= 0.0f)
		DestroyPhotonAndCorona();
}

void Kelvo_ClientEntity_DestructibleLight::UpdateCorona(const LightUpdate* pxData)
{
	Kelvo_Corona_Handler& rxHandler = Kelvo_Corona_System::s_xHandler;
	if (!(pxData->m_ucDestLightFlags & LightUpdate::kucHasCorona))
	{
		// Clearing the corona bit in an update is enough to remove a corona that already exists.
		if (m_iCoronaHandle != -1)
			rxHandler.DestroyCorona(m_iCoronaHandle);
		return;
	}
	if (m_iCoronaHandle == -1)
		m_iCoronaHandle = rxHandler.CreateCorona();
	const s32 iTexture = Kelvo_Texture_Management::GetIndexFromHashID(pxData->m_uCoronaTexture);
	Kelvo_Corona* pxCorona = rxHandler.GetCorona(m_iCoronaHandle);
	// The handle alone does not prove that the corona exists, so the lookup decides.
	if (!pxCorona)
		return;
	pxCorona->Place(pxData->m_xPosition.Get());
	pxCorona->m_fRadius = pxData->m_fCoronaRadius;
	pxCorona->m_iTextureIndex = iTexture;
	pxCorona->m_bDoNotFadeOutWithDistance = (pxData->m_ucDestLightFlags & LightUpdate::kucCoronaDontFadeWithDistance) != 0;
	// This is twice PhotonUnits, which keeps the corona in step with SetPhotonAndCoronaColour:
	// colour 51 at brightness 1 gives 0.2 here and 0.1 on the photon.
	const f32 b = pxData->m_fBrightness / 255.0f;
	pxCorona->m_fRed = std::min(pxData->m_fR * b, 1.0f);
	pxCorona->m_fGreen = std::min(pxData->m_fG * b, 1.0f);
	pxCorona->m_fBlue = std::min(pxData->m_fB * b, 1.0f);
}

void Kelvo_ClientEntity_DestructibleLight::SetPhotonAndCoronaColour(f32 fR, f32 fG, f32 fB)
{
	if (m_pxPhoton)
	{
		m_pxPhoton->m_fR = fR;
		m_pxPhoton->m_fG = fG;
		m_pxPhoton->m_fB = fB;
	}
	if (Kelvo_Corona* pxCorona = Kelvo_Corona_System::s_xHandler.GetCorona(m_iCoronaHandle))
	{
		// Doubling cancels the 0.5 in PhotonUnits. A photon value of 0.3 gives 0.6, while 0.7
		// would give 1.4 and is capped at 1; the photon itself keeps the uncapped value.
		pxCorona->m_fRed = std::min(2.0f * fR, 1.0f);
		pxCorona->m_fGreen = std::min(2.0f * fG, 1.0f);
		pxCorona->m_fBlue = std::min(2.0f * fB, 1.0f);
	}
}
