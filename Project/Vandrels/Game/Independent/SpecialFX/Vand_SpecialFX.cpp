/*
 * Puts the game's renders into the engine through function pointers and hands out the line ids
 * that mark models and particle effects. The installed renders pass straight on to the Platform_
 * functions, while the creation callback gives an animation its outline word, which the copy and
 * flag functions then read and change. In a frame BeginGeometryLineRendering has to come before
 * RenderLines, because the first may turn the shapes' lighting off and the second turns it on
 * again.
 */
#include "Project/Vandrels/Game/Independent/SpecialFX/Vand_SpecialFX.h"

#include <cstdint>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Rendering/Kelvo_Module_Handler.h"
#include "Kelvo/Independent/Shapes/Kelvo_Shape.h"

bool Vand_SpecialFX::s_bLineRenderingEnabled = true;
u32 Vand_SpecialFX::s_uDynamicIDCounter = 1;
u32 Vand_SpecialFX::s_uTranslucentPass = 0;
Kelvo_RGBA Vand_SpecialFX::s_xGlowColour(1.0f, 1.0f, 1.0f, 0.5f);

namespace
{
// An id has to fit the eight bits of kuLineIDMask.
constexpr u32 kuLastLineID = 255;
} // namespace

void Vand_SpecialFX::Initialise()
{
	Kelvo_CommandConsole::AddVar(u"Rendering.EnableLines", &s_bLineRenderingEnabled, Kelvo_CommandConsole::REMOVE_AT_SHUTDOWN, 0);
	Platform_Initialise();
	// Installed after the platform's set-up, since these renders call into the platform's half.
	Kelvo_Module_Handler::s_pfnRenderFunction = RenderEnvironment;
	Kelvo_Hierarchy_System::s_pfnHierarchyRenderFunction = RenderHierarchy;
	Kelvo_Hierarchy_System::s_pfnSkinRenderFunction = RenderSkin;
	Kelvo_Animation::s_pfnProjectInitialiseCallback = GenerateUniqueLineID;
}

void Vand_SpecialFX::Shutdown() { Platform_Shutdown(); }

// Shapes keep the engine's draw, whose lights would scale the codes of their textures (the palette
// index and the tag alike) while the frame holds codes; the screen pass's sky box and what follows it
// draw in colours and are lit.
void Vand_SpecialFX::BeginGeometryLineRendering()
{
	Kelvo_Shape::s_bPlatformLit = !s_bLineRenderingEnabled;
	Platform_BeginGeometryLineRendering();
}

void Vand_SpecialFX::RenderLines()
{
	// Set whatever the switch says, so shapes are lit again even if lines were turned off in
	// mid-frame.
	Kelvo_Shape::s_bPlatformLit = true;
	if (s_bLineRenderingEnabled)
		Platform_RenderLines();
}

void Vand_SpecialFX::RenderEnvironment(Kelvo_Module_Handler* pxHandler) { Platform_RenderEnvironment(pxHandler); }

void Vand_SpecialFX::RenderHierarchy(Kelvo_Animation* pxAnimation, u32 uCamVisFlags, u32 uRenderFlags,
									 const Kelvo_Vector_3& xBSCentre, f32 fBSRadius)
{
	Platform_RenderHierarchy(pxAnimation, uCamVisFlags, uRenderFlags, xBSCentre, fBSRadius);
}

void Vand_SpecialFX::RenderSkin(Kelvo_Animation* pxAnimation, u32 uCamVisFlags, u32 uRenderFlags,
								const Kelvo_Vector_3& xBSCentre, f32 fBSRadius)
{
	Platform_RenderSkin(pxAnimation, uCamVisFlags, uRenderFlags, xBSCentre, fBSRadius);
}

u32 Vand_SpecialFX::NextLineID()
{
	const u32 v = s_uDynamicIDCounter;
	// An id is unique only within 255 draws in a row, animations and particle effects counted
	// together.
	s_uDynamicIDCounter = v + 1 > kuLastLineID ? 1 : v + 1;
	return v;
}

// Flags have to be set after this call, as it replaces the whole word.
void Vand_SpecialFX::GenerateUniqueLineID(Kelvo_Animation* pxAnimation) { SetOutlineWord(pxAnimation, NextLineID()); }

// Counter value 5 gives 0x0501: the id sits in bits 8-15 here, not in bits 0-7 as in an
// animation's word.
u32 Vand_SpecialFX::GetUniqueLineIDForPFX() { return (NextLineID() << 8) | 1; }

u32 Vand_SpecialFX::GetOutlineWord(const Kelvo_Animation* pxAnimation)
{
	// The field holds a number, not an address, and must not be dereferenced.
	return u32(reinterpret_cast<std::uintptr_t>(pxAnimation->m_pPaletteOverride));
}

void Vand_SpecialFX::SetOutlineWord(Kelvo_Animation* pxAnimation, u32 uWord)
{
	pxAnimation->m_pPaletteOverride = reinterpret_cast<void*>(std::uintptr_t(uWord));
}

void Vand_SpecialFX::CopyLineID(Kelvo_Animation* pxTo, const Kelvo_Animation* pxFrom)
{
	// A flag changed later on one animation does not reach the other.
	SetOutlineWord(pxTo, GetOutlineWord(pxFrom));
}

void Vand_SpecialFX::SetAnimationProjectFlag(Kelvo_Animation* pxAnimation, u32 uFlag, bool bOn)
{
	const u32 uWord = GetOutlineWord(pxAnimation);
	// Word 0x105 with 0x200 turned on becomes 0x305; turning 0x100 off then leaves 0x205. The id
	// survives as long as uFlag has none of bits 0-7.
	SetOutlineWord(pxAnimation, bOn ? uWord | uFlag : uWord & ~uFlag);
}

bool Vand_SpecialFX::GetAnimationProjectFlag(const Kelvo_Animation* pxAnimation, u32 uFlag)
{
	return (GetOutlineWord(pxAnimation) & uFlag) != 0;
}
