#pragma once
// One ambience zone: a stream heard at full volume inside its inner box and fading to silence at the
// faces of its outer box, both boxes turned by the orientation about the outer box's centre. A zone
// without a file name is a silent zone, which turns the other ambience down.
#include "Kelvo/Independent/Core/Kelvo_String.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Quat.h"

class Kelvo_StreamingBackgroundSound
{
public:
	// 1.0 inside the inner box (faces included), 0.0 outside the outer box, and between them the
	// product of the three axes' shares of the way from the outer face to the inner one.
	f32 GetVolumeWeighting(const Kelvo_Vector_3& xPosition) const;

	Kelvo_String m_xFilename;
	u32 m_uFilenameHash = 0;
	f32 m_fVolume = 1.0f;
	Kelvo_Bounding_Box m_xInnerBox{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
	Kelvo_Bounding_Box m_xOuterBox{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
	Kelvo_Quat m_xOrient{0.0f, 0.0f, 0.0f, 1.0f};
	// The mixer channel's name hash; 0 for the ambience's default channel.
	u32 m_uMixer = 0;
};
