#pragma once
// One placed occurrence of something drawable, owned by its user (a client physical object, an
// animated fragment, ...): a shape of the level bound by name hash, or an animated skin (an animation
// the instance owns), with its place, alpha and render flags.
//
// A shape is drawn for the cameras that see it: per camera the player rules (an instance shown only to
// one player, one hidden from one player, one carried by the camera's own player), then its module list
// (or a box query without one) and a sphere test against the view's four side planes. The mask is
// queued in the sorted render while it collects, else the shape is drawn at once. A shape without a
// line-of-sight mesh has no bounds to test: it is drawn only for a mask its caller gives (the debugger
// is told once per shape).
//
// An animated instance tints its animation (flags 0x001, 0x080), gives it its alpha and render flags,
// holds it still while a picture is taken and, with 0x200, places it by its root movement without
// moving the instance; the animation then updates and draws itself.
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/Light/Kelvo_Lighting_Solution.h"

class Kelvo_Animation;
class Kelvo_LOS_InputData;
class Kelvo_LOS_OutputData;
class Kelvo_Shape;

class Kelvo_Shape_Instance
{
public:
	// m_uFlags, the render flags.
	static constexpr u32 kuFlagTinted = 0x001;
	static constexpr u32 kuFlagNoShadow = 0x002;
	static constexpr u32 kuFlagEntityAmbient = 0x020;
	static constexpr u32 kuFlagSkipModuleTest = 0x040;
	static constexpr u32 kuFlagMidGreyAmbient = 0x080;
	static constexpr u32 kuFlagRootMovement = 0x200;
	static constexpr u32 kuFlagNoAttachmentFlag = 0x400;
	static constexpr u32 kuFlagSkipFrustumTest = 0x800;
	// m_uIgnoreForThisPlayer and m_uRenderOnlyForThisPlayer: no player.
	static constexpr u32 kuNoPlayer = 999;
	// The animation's render flags that the instance's flags give.
	static constexpr u32 kuAnimTinted = 0x04000000;
	static constexpr u32 kuAnimNotForAttachments = 0x08000000;
	static constexpr u32 kuAnimNoFrustumTest = 0x10000000;
	static constexpr u32 kuAnimNoModuleTest = 0x20000000;
	static constexpr u32 kuAnimNoShadow = 0x40000000;
	// m_xPos.x before the instance is placed.
	static constexpr f32 kfNotPlaced = 1e30f;
	static constexpr u16 kusNoModule = 0xFFFF;

	Kelvo_Shape_Instance();
	// Destroys the animation it owns.
	~Kelvo_Shape_Instance();
	Kelvo_Shape_Instance(const Kelvo_Shape_Instance&) = delete;
	Kelvo_Shape_Instance& operator=(const Kelvo_Shape_Instance&) = delete;

	// Destroys an owned animation and binds the registry's shape of the hash (none for 0 or a hash the
	// registry does not hold); the same hash binds nothing new.
	void SetShape(u32 uShapeHashID);
	// Makes the instance animated: a bound shape is dropped; a new animation of the skin plays the
	// animation; an animation of another skin takes this skin and plays it; one of the same skin playing
	// another animation plays this one (a tween of 0.2 s); the same animation is left playing.
	void SetSkinAndAnimID(u32 uSkinID, u32 uAnimID, int iAnimFlags, f32 fInitialAnimTime);
	// Takes ownership of the animation, destroying the one owned before; the animation already owned
	// changes nothing. A bound shape stays bound (and is what Render draws).
	void SetAnimationPointer(Kelvo_Animation* pxAnimation);
	// The primary animation from the start, or from a start to an end time; nothing without an
	// animation.
	void ChangeAnimation(u32 uAnimID, int iAnimFlags, f32 fTweenDuration);
	void ChangeAnimation(u32 uAnimID, int iAnimFlags, f32 fTweenDuration, f32 fStartTimer, f32 fEndTimer);
	bool IsShape() const { return m_pxTheShape != nullptr; }
	// Stores the place; a bound shape's world box is its line-of-sight box turned and moved there. The
	// module list is left as it is.
	void SetNewPosAndOri(const Kelvo_Vector_3& xPos, const Kelvo_Matrix_3x3& xOri);
	// The modules (at most 4) the world box touches; more than 4 leave no list.
	void CalculateModuleList();
	void InvalidateModuleList() { m_ausModuleList[0] = kusNoModule; }
	// Nothing for an instance with neither shape nor animation, or not placed. A shape not hidden is
	// drawn, while "Render.Enable.Objects" is on, for the cameras that see it (a mask of 0) or for those
	// of the mask given, queued while the sorted render collects; an animation is updated.
	void Render(u32 uCamVisFlags);
	// The shape's visibility for camera c, which it leaves current.
	bool IsVisibleToCamera(u32 c);
	// The bound shape's sphere against the current camera's four side planes (touching counts).
	bool SphereTest() const;
	// Alpha (255 x alpha, rounded) in bits 24-31; the low 24 bits mid grey with 0x080, else the entity
	// ambient colour with 0x020, else the instance's own.
	u32 GetAmbientColourWord() const;
	void Platform_SetAmbientRGB(unsigned char ucRed, unsigned char ucGreen, unsigned char ucBlue, unsigned char ucAlpha)
	{
		m_uAmbientARGB = u32(ucAlpha) << 24 | u32(ucRed) << 16 | u32(ucGreen) << 8 | ucBlue;
	}
	void Platform_SetDefaultAmbientRGB() { m_uFlags |= kuFlagEntityAmbient; }
	void RenderShadow(u32) {}
	// The shape's line-of-sight mesh at the place given; without one the animation (moved by its root
	// movement with 0x200) decides; else no hit.
	bool LOSTest(const Kelvo_Vector_3& xPos, const Kelvo_Matrix_3x3& xOri, const Kelvo_LOS_InputData* pxInput,
				 Kelvo_LOS_OutputData* pxOutput) const;
	// The named marker of the animation (its own or a carried model's), in model space or in the world;
	// false, writing nothing, without an animation.
	bool GetMarkerLocationFromHash(u32 uMarkerHash, Kelvo_Vector_3* pxOutputPosition, Kelvo_Matrix_3x3* pxOutputMatrix,
								   bool bWorldSpace, int iAttachID) const;
	// The bound shape's hash, else the animation's skin's, else 0.
	u32 GetShapeOrSkinHashID() const;
	// The animation's texture animation; nothing without an animation.
	void SetTextureAnimSequence(u32 uSequence);
	void SetTextureAnimSpeed(f32 fSpeed);

	u32 m_uShapeHashID = 0;
	Kelvo_Shape* m_pxTheShape = nullptr;
	Kelvo_Animation* m_pxAnimation = nullptr; // owned
	u16 m_ausModuleList[4] = {kusNoModule, kusNoModule, kusNoModule, kusNoModule};
	Kelvo_Vector_3 m_xPos = Kelvo_Vector_3(kfNotPlaced, kfNotPlaced, kfNotPlaced);
	Kelvo_Matrix_3x3 m_xOri;
	Kelvo_Animation* m_pxParentAnimation = nullptr;
	s32 m_iLastKnownModule = -1;
	Kelvo_Bounding_Box m_xRotatedDisplacedBB{1e30f, -1e30f, 1e30f, -1e30f, 1e30f, -1e30f};
	u32 m_uAmbientARGB = 0;
	f32 m_fAlpha = 1.0f;
	f32 m_fAnimTimestep = -1.0f;
	u32 m_uFlags = kuFlagEntityAmbient;
	u32 m_uIgnoreForThisPlayer = kuNoPlayer;
	u32 m_uRenderOnlyForThisPlayer = kuNoPlayer;
	Kelvo_Lighting_Solution m_xLightingSolution{true, false};

	// The animation's render flags, tinting it as the flags ask.
	u32 AnimationRenderFlags();

private:
	void DestroyAnimation();
	void AnimationStep();
	// The place and turn given, moved by the root group's movement offset (the skin's box refreshed
	// once a frame first); the outputs are left as they are without an offset.
	void RootMovement(const Kelvo_Vector_3& xPos, const Kelvo_Matrix_3x3& xOri, Kelvo_Vector_3& rxPos,
					  Kelvo_Matrix_3x3& rxOri) const;
};
