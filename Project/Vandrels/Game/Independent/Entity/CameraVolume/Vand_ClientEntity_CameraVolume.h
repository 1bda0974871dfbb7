#pragma once
// The game's client camera volume (classification 51): the engine's volume with the camera settings
// (m_xProperty) that the game camera reads when the player stands in it, read from the record that
// follows the engine's data in the level chunk (Vand_CameraVolumeData). A volume whose settings ask
// for their own target (flag 4) counts only while a client entity of that GUID exists.
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ClientEntity_CameraVolume.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraVolumeData.h"

class Kelvo_Entity_ChunkData;

class Vand_ClientEntity_CameraVolume : public Kelvo_ClientEntity_CameraVolume
{
public:
	// The settings at their defaults.
	explicit Vand_ClientEntity_CameraVolume(u32 uGuid) : Kelvo_ClientEntity_CameraVolume(uGuid) {}
	// The engine's data, then the settings, read from the chunk buffer.
	Vand_ClientEntity_CameraVolume(u32 uGuid, Kelvo_BE_Cursor& rxCursor);
	static Kelvo_Entity_Client* CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData);

	// The engine's test; a volume of flag 4 whose target is none or absent does not count, and leaves
	// the priority as it found it.
	bool CheckVolume(const Kelvo_Vector_3& xPosition, s32& riPriority, u32 uGuidRequesting) const override;

	Vand_CameraVolumeData m_xProperty;
};
