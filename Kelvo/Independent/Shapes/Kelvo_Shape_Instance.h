#pragma once
// One placed occurrence of something drawable, owned by its user (a client physical object, an
// animated fragment, ...): a shape of the level bound by name hash, or an animated skin (an animation
// the instance owns), with its place, alpha and render flags.
//
// This is its least form: it keeps what its users set and read (the bound shape, the animation and its
// primary animation, the place, alpha, render flags and texture animation) and answers line of sight
// against a shape's line-of-sight mesh. Render brings an animation's pose to the instance's place and
// carries the models hanging on it, and a shape queues itself while the sorted render queues; drawing,
// the visibility tests and the module list come with the models.
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"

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
	// The primary animation from the start, or from a start to an end time; nothing without an
	// animation.
	void ChangeAnimation(u32 uAnimID, int iAnimFlags, f32 fTweenDuration);
	void ChangeAnimation(u32 uAnimID, int iAnimFlags, f32 fTweenDuration, f32 fStartTimer, f32 fEndTimer);
	bool IsShape() const { return m_pxTheShape != nullptr; }
	void SetNewPosAndOri(const Kelvo_Vector_3& xPos, const Kelvo_Matrix_3x3& xOri);
	// The list of world modules the instance stands in; the world render's module tree fills it. Until
	// then there is no list.
	void CalculateModuleList();
	void InvalidateModuleList() { m_ausModuleList[0] = kusNoModule; }
	// Nothing for an instance with neither shape nor animation, or not placed; an animation takes the
	// instance's place as its pose and carries its attachments along; a shape not hidden is queued for
	// the cameras of the mask while the sorted render queues.
	void Render(u32 uCamVisFlags);
	void RenderShadow(u32) {}
	// The shape's line-of-sight mesh at the place given; no hit without one.
	bool LOSTest(const Kelvo_Vector_3& xPos, const Kelvo_Matrix_3x3& xOri, const Kelvo_LOS_InputData* pxInput,
				 Kelvo_LOS_OutputData* pxOutput) const;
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
	f32 m_fAlpha = 1.0f;
	u32 m_uFlags = kuFlagEntityAmbient;

private:
	void DestroyAnimation();
};
