#pragma once
// A dynamic corona (the glow drawn over a light): where it is and faces, its size, texture and colour,
// its flags, and the modules its position lies in. Owners create it through Kelvo_Corona_System's
// handler, place it every frame they want it drawn and look it up by handle each time.
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"

class Kelvo_Corona
{
public:
	static constexpr s32 kiNoTexture = -2;
	static constexpr u32 kuMaxModules = 4;
	static constexpr u16 kusUnknownModules = 0xFFFF;

	// The modules a zero-size box at the position touches; more than four leave the list unknown.
	void CalculateModuleList();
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
	Kelvo_Vector_3 m_xDirection = Kelvo_Vector_3(0.0f, 0.0f, 1.0f); // brightest when it points at the camera
	// The flag word, one member a bit.
	bool m_bIsHidden = false;
	bool m_bOnlyDrawIfPositionSetPerFrame = false; // drawn only in frames that placed it
	bool m_bPositionUpdatedThisFrame = false;	   // set by the owner, cleared by every draw attempt
	bool m_bUseDirectionEffect = false;			   // carried for owners; the drawing does not read it
	bool m_bScaleWithDistance = false;			   // carried for owners
	bool m_bDoNotFadeOutWithDistance = false;	   // drawn at any distance, not only within 75 units
	bool m_bDoNotFadeOutNear = false;			   // carried for owners
	bool m_bUseModuleLinking = false;			   // drawn only when one of its modules is visible
	f32 m_fRadius = 0.0f;						   // half the square's size
	s32 m_iTextureIndex = kiNoTexture;
	f32 m_fRed = 0.0f, m_fGreen = 0.0f, m_fBlue = 0.0f; // 0 to 1
	// A shorter list ends with 0xFFFF; 0xFFFF first means unknown.
	u16 m_ausModuleList[kuMaxModules] = {kusUnknownModules, kusUnknownModules, kusUnknownModules, kusUnknownModules};
	s32 m_iLastKnownModule = -1; // for the visible-module test while the list is unknown
};
