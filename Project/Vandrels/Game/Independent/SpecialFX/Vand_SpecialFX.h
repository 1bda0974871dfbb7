#pragma once
// The game's front end to its own look. At start-up (the special-effects system's game hook) it
// switches the engine's renders of the environment, of hierarchy meshes and of smooth skins over to
// the game's tagged renders, sets up the screen passes, and hooks the creation of every animation so
// that each animated model gets a line identifier of its own; the in-game render calls its per-frame
// passes. Shapes keep the engine's draw, unlit from the start of a frame's world to the screen pass.
//
// The outline word: the game keeps a 32-bit word in each animation's m_pPaletteOverride, bits 0-7 the
// line identifier (1 to 255; 0 is the cleared background's), bit 8 (0x100) the model glows, bit 9
// (0x200) the model fades (draws its translucent second pass inside the outline pass); the bits above
// belong to other users of the flag calls and are kept. Identifiers come from one counter shared with
// the particle effects, which runs 1 to 255 and starts again at 1, never reset.
//
// The Platform_ members are the platform's (Project/Vandrels/Game/Wii/SpecialFX). Main thread only.
#include "Kelvo/Independent/Core/Maths/Kelvo_RGBA.h"
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Animation;
class Kelvo_Module_Handler;
class Kelvo_Vector_3;

class Vand_SpecialFX
{
public:
	static constexpr u32 kuLineIDMask = 0xFF;
	static constexpr u32 kuFlagGlow = 0x100;
	static constexpr u32 kuFlagFade = 0x200;

	// Registers "Rendering.EnableLines", sets up the platform's passes, then installs the game's
	// renders of the environment, hierarchies and skins and the line identifier of every new animation.
	static void Initialise();
	static void Shutdown();

	// Before the environment is drawn: shapes unlit while the screen pass will colour the codes
	// ("Rendering.EnableLines" on); then nothing on this platform.
	static void BeginGeometryLineRendering();
	// Shapes lit again; the ink outlines and glow, while "Rendering.EnableLines" is on.
	static void RenderLines();

	// The renders installed in the engine.
	static void RenderEnvironment(Kelvo_Module_Handler* pxHandler);
	static void RenderHierarchy(Kelvo_Animation* pxAnimation, u32 uCamVisFlags, u32 uRenderFlags,
								const Kelvo_Vector_3& xBSCentre, f32 fBSRadius);
	static void RenderSkin(Kelvo_Animation* pxAnimation, u32 uCamVisFlags, u32 uRenderFlags, const Kelvo_Vector_3& xBSCentre,
						   f32 fBSRadius);

	// The counter's value into the animation's outline word (the whole word: flags cleared), then the
	// counter advanced.
	static void GenerateUniqueLineID(Kelvo_Animation* pxAnimation);
	// (counter << 8) | 1, then the counter advanced: a particle effect's outline identifier.
	static u32 GetUniqueLineIDForPFX();
	static u32 GetLineID(const Kelvo_Animation* pxAnimation) { return GetOutlineWord(pxAnimation) & kuLineIDMask; }
	// The whole word, identifier and flags, from one animation to another.
	static void CopyLineID(Kelvo_Animation* pxTo, const Kelvo_Animation* pxFrom);
	static void SetAnimationProjectFlag(Kelvo_Animation* pxAnimation, u32 uFlag, bool bOn);
	// True when any of the flag's bits is set.
	static bool GetAnimationProjectFlag(const Kelvo_Animation* pxAnimation, u32 uFlag);
	static u32 GetOutlineWord(const Kelvo_Animation* pxAnimation);
	static void SetOutlineWord(Kelvo_Animation* pxAnimation, u32 uWord);

	// The platform's half.
	static void Platform_Initialise();
	static void Platform_Shutdown();
	static void Platform_BeginGeometryLineRendering();
	static void Platform_RenderLines();
	static void Platform_RenderEnvironment(const Kelvo_Module_Handler* pxHandler);
	static void Platform_RenderHierarchy(const Kelvo_Animation* pxAnimation, u32 uCamVisFlags, u32 uRenderFlags,
										 const Kelvo_Vector_3& xBSCentre, f32 fBSRadius);
	static void Platform_RenderSkin(const Kelvo_Animation* pxAnimation, u32 uCamVisFlags, u32 uRenderFlags,
									const Kelvo_Vector_3& xBSCentre, f32 fBSRadius);

	// The glow colour of the glow composite.
	static void GetGlowColour(Kelvo_RGBA& rxColour);

	static bool s_bLineRenderingEnabled; // "Rendering.EnableLines"
	static u32 s_uDynamicIDCounter;
	// 0 in the replay of the translucent list before the ink outlines, 1 in the later ones; kept
	// between replays.
	static u32 s_uTranslucentPass;
	static Kelvo_RGBA s_xGlowColour;
	// The game's 256 colours, 0xAARRGGBB, every alpha 0xFF; entry 0 black, the cleared background's.
	static const u32 s_auPalette[256];

private:
	static u32 NextLineID();
};
