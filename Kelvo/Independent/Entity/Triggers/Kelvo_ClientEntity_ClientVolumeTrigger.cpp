/*
 * Makes a client trigger from chunk data and lets the active cameras decide whether its boxes are
 * occupied. Each update runs the inherited work first and then ends a triggered state left over on
 * an inactive trigger.
 */
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ClientEntity_ClientVolumeTrigger.h"

#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"

namespace
{
Kelvo_Entity_Client* CreateClientVolumeTrigger(Kelvo_Entity_ChunkData& rxData)
{
	return new Kelvo_ClientEntity_ClientVolumeTrigger(rxData.GetGuid(), rxData.Cursor());
}
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xClientCreators, Kelvo_ClientEntity_ClientVolumeTrigger::CLASSIFICATION,
							  CreateClientVolumeTrigger);

Kelvo_ClientEntity_ClientVolumeTrigger::Kelvo_ClientEntity_ClientVolumeTrigger(u32 uGuid, Kelvo_BE_Cursor& rxCursor)
	: Kelvo_ClientEntity_AdvancedVolumeTrigger(uGuid, rxCursor)
{
	Classification = CLASSIFICATION;
	rxCursor.Skip(kuExtraSize);
}

void Kelvo_ClientEntity_ClientVolumeTrigger::Update()
{
	Kelvo_ClientEntity_AdvancedVolumeTrigger::Update();
	if (HasAlreadyTriggered() && !m_bActive)
	{
		// The flag is cleared first, so this runs once per triggering. As the trigger is inactive
		// here, the trigger-once branch of OnUnTrigger does not deactivate it again.
		SetHasAlreadyTriggered(false);
		OnUnTrigger();
	}
}

bool Kelvo_ClientEntity_ClientVolumeTrigger::IsVolumeOccupied()
{
	const s32 iCameras = Kelvo_Camera::GetNumberOfCameras();
	for (s32 i = 0; i < iCameras; ++i)
	{
		// The two queries below take no index and answer for the current camera, so it has to be
		// selected first.
		Kelvo_Camera::SetCameraIndex(u32(i));
		if (Kelvo_Camera::GetCurrentCamera().m_bIsActive && Contains(Kelvo_Camera::GetPosition()))
			return true;
	}
	return false;
}
