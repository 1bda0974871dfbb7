#pragma once
// A dynamic corona (a light glow) as its users see it: where it is, where it faces, its size, texture
// and colour, whether it is hidden or drawn at any distance, and whether it is drawn only in the
// modules its position lies in. The glow itself comes with the special effects; until then the module
// list only records the position it was worked out from.
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"

class Kelvo_Corona
{
public:
	static constexpr s32 kiNoTexture = -2;

	// Works the module list out again from the current position.
	void CalculateModuleList()
	{
		m_xModuleListPosition = m_xPosition;
		++m_uModuleListCalculations;
	}
	// Moves the corona and marks it placed this frame; a corona drawn only in its modules works its
	// list out from where it was, before it moves.
	void Place(const Kelvo_Vector_3& xPosition)
	{
		if (m_bUseModuleLinking && (m_xPosition.x != xPosition.x || m_xPosition.y != xPosition.y || m_xPosition.z != xPosition.z))
			CalculateModuleList();
		m_xPosition = xPosition;
		m_bPositionUpdatedThisFrame = true;
	}

	Kelvo_Vector_3 m_xPosition = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	Kelvo_Vector_3 m_xDirection = Kelvo_Vector_3(0.0f, 0.0f, 1.0f);
	f32 m_fRadius = 0.0f;
	s32 m_iTextureIndex = kiNoTexture;
	f32 m_fRed = 0.0f, m_fGreen = 0.0f, m_fBlue = 0.0f; // 0 to 1
	bool m_bIsHidden = false;
	bool m_bDoNotFadeOutWithDistance = false;
	bool m_bOnlyDrawIfPositionSetPerFrame = false; // drawn only in frames that placed it
	bool m_bUseDirectionEffect = false;			   // dimmed as it faces away from the viewer
	bool m_bUseModuleLinking = false;
	bool m_bPositionUpdatedThisFrame = false;
	Kelvo_Vector_3 m_xModuleListPosition = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	u32 m_uModuleListCalculations = 0;
};
