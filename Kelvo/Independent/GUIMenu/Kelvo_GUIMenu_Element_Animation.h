#pragma once
// The animation element: a skinned, animated 3D model shown inside the element's rectangle. It owns
// one model instance (made at the first update that has a skin), plays one animation on its own
// controller (the element's hash id), spins at a constant angular speed, and draws through the
// current camera set for the moment to its own field of view, position and a viewing area of the
// rectangle, putting the game's camera and render states back afterwards. The model's animation
// advances as it draws: an element not drawn holds its pose while it keeps spinning.
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Element_Base.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Object_Type.h"

class Kelvo_Animation;

class Kelvo_GUIMenu_Element_Animation : public Kelvo_GUIMenu_Element_Base
{
public:
	static constexpr f32 DEFAULT_FOV = 0.654f;
	// The model's drawing flags (no sounds, no shadow, no frustum test).
	static constexpr u32 RENDER_FLAGS = 0x70000000u;

	Kelvo_GUIMenu_Element_Animation() { m_uType = KELVO_GUIMENU_TYPE_ELEMENT_ANIMATION; }
	~Kelvo_GUIMenu_Element_Animation() override;

	// The menu object's update, then the model made (with a skin) and the spin.
	void Update(f32 fDeltaTime) override;
	using Kelvo_GUIMenu_Element_Base::Render;
	void Render(u32 uStateMask, f32 fMinX, f32 fMinY, f32 fMaxX, f32 fMaxY) override;
	// The element base copy and the settings; the copy makes its own model at its first update.
	void Copy(const Kelvo_GUIMenu_Root* pxSource) override;
	// Versions 0 to 3; any model instance goes and is made again at the next update.
	bool ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream, Kelvo_GUIMenu_Root* pxParent, u32 uVersion) override;

	// Plays the animation on the element's controller: another animation replaces it, the same one
	// with other flags restarts; nothing without a model.
	void PlayAnim(u32 uAnimation, u32 uFlags);
	// Stores both, and plays them when the model exists.
	void SetAnim(u32 uAnimation, u32 uFlags);
	// Stores the skin, and re-skins an existing model of another skin.
	void SetSkin(u32 uSkin);
	Kelvo_Animation* GetModel() const { return m_pxAnimation; }

	Kelvo_Animation* m_pxAnimation = nullptr; // owned
	u32 m_uSkinID = 0;
	u32 m_uAnimID = 0;
	u32 m_uAnimFlags = 1;
	f32 m_fFOVAngle = DEFAULT_FOV;
	f32 m_fZoomLevel = 1.0f;
	Kelvo_Vector_3 m_xCameraOffset = Kelvo_Vector_3(0.0f, 0.0f, -1.0f);
	Kelvo_Euler_3 m_xRenderOrient = Kelvo_Euler_3(0.0f, 0.0f, 0.0f);
	Kelvo_Euler_3 m_xRotationSpeed = Kelvo_Euler_3(0.0f, 0.0f, 0.0f);

private:
	void DestroyModel();
};
