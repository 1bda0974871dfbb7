#pragma once
// Writes the game's camera-volume settings record, which follows the engine camera volume's data
// (Tool_VolumeWriter) in a chunk of classification 51, in any of its versions: the version word, the
// shared part of that version (3: type, flags, time to reset, field of view, target, look-at offset,
// count; 2: without the look-at offset; 1: type, flags, a spare word, field of view, target), the
// interpolate-from GUIDs, the block version and the block's floats. The count and the block are
// written as given, so that a record that disagrees with itself can be written. Other versions write
// only their word.
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Tool_CameraVolumeWriter
{
public:
	typedef std::vector<u8> Bytes;

	struct Data
	{
		u32 m_uVersion = 3;
		s32 m_iType = 0;
		u32 m_uFlags = 0;
		f32 m_fTimeToReset = 1.0f; // versions 2 and 3
		u32 m_uSpare = 0;		   // version 1
		f32 m_fFOV = 1.0471976f;
		u32 m_uTarget = 999;
		f32 m_fLookAtOffset = 0.0f; // version 3
		s32 m_iCount = 0;			// versions 2 and 3
		std::vector<u32> m_auGuids; // versions 2 and 3
		u32 m_uBlockVersion = 0;
		std::vector<f32> m_afBlock = {0.0f, 0.5235988f, 6.0f};
	};
	static Bytes Record(const Data& rxData);

	// A fixed-angle volume's block (rotation, elevation, distance), and a rail volume's of block
	// version 2: the camera rail, the player rail, the spiral offset and the radius.
	static std::vector<f32> FixedAngleBlock(f32 fRotation, f32 fElevation, f32 fDistance);
	static std::vector<f32> RailBlock(const f32 (&afRails)[12], f32 fSpiralOffset, f32 fRadius);
};
