#pragma once
// The game's client camera volume: the engine's volume with the camera settings (m_xProperty) that
// the game camera reads when the player stands in it. This holds what the game camera uses; reading
// the settings from the level chunk, the point test's refinement for volumes that need their target,
// and the server twin come with the camera-volume entities.
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ClientEntity_CameraVolume.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraVolumeData.h"

class Vand_ClientEntity_CameraVolume : public Kelvo_ClientEntity_CameraVolume
{
public:
	// The settings at their defaults.
	explicit Vand_ClientEntity_CameraVolume(u32 uGuid) : Kelvo_ClientEntity_CameraVolume(uGuid) {}

	Vand_CameraVolumeData m_xProperty;
};
