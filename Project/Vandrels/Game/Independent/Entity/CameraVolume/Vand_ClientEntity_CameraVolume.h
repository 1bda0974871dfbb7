#pragma once
// The game's client camera volume: the engine's volume with the camera settings (m_xProperty) that
// the game camera reads when the player stands in it. This holds what the game camera uses: the
// settings stay at their defaults, since reading them from the level chunk, the point test's
// refinement for volumes that need their target and the game's server twin come with the game's
// camera-volume entities.
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ClientEntity_CameraVolume.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraVolumeData.h"

class Vand_ClientEntity_CameraVolume : public Kelvo_ClientEntity_CameraVolume
{
public:
	// The settings at their defaults.
	explicit Vand_ClientEntity_CameraVolume(u32 uGuid) : Kelvo_ClientEntity_CameraVolume(uGuid) {}
	// The engine's data read from the chunk buffer; the settings at their defaults.
	Vand_ClientEntity_CameraVolume(u32 uGuid, Kelvo_BE_Cursor& rxCursor) : Kelvo_ClientEntity_CameraVolume(uGuid, rxCursor) {}

	Vand_CameraVolumeData m_xProperty;
};
