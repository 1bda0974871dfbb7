#pragma once
// The image element: a textured, tinted screen quad over the element's rectangle, with texture
// coordinates for its upper-left and lower-right corners. Before it draws, its modifiers, its own
// animators and its parent's animators move, resize, recolour, re-texture and re-map it (so one
// animator on a widget moves or fades every element the widget holds). The texture belongs to the
// texture registry's reset group that was current when the image was read or copied.
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Element_Base.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Object_Type.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_UV_Set.h"

class Kelvo_GUIMenu_Element_Image : public Kelvo_GUIMenu_Element_Base
{
public:
	// Given to every texture a menu image or a texture-index modifier registers.
	static constexpr s32 s_iDefaultTextureFlags = 0x6028;
	static constexpr u32 TEXTURE_NAME_BYTES = 256;

	Kelvo_GUIMenu_Element_Image() { m_uType = KELVO_GUIMENU_TYPE_ELEMENT_IMAGE; }
	~Kelvo_GUIMenu_Element_Image() override = default;

	using Kelvo_GUIMenu_Element_Base::Render;
	void Render(u32 uStateMask, f32 fMinX, f32 fMinY, f32 fMaxX, f32 fMaxY) override;
	// The element base copy, then the texture (registered again) and both corners.
	void Copy(const Kelvo_GUIMenu_Root* pxSource) override;
	bool ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream, Kelvo_GUIMenu_Root* pxParent, u32 uVersion) override;

	s32 GetTexture() const { return m_iTextureID; }
	Kelvo_String GetTextureName() const { return m_xTextureName; }
	u32 GetTextureNameHash() const { return m_uHashTextureName; }
	// Corner 0 or 1; (0, 0) for any other index.
	Kelvo_GUIMenu_UV GetUV(u32 uCorner) const;
	void SetUV(u32 uCorner, const Kelvo_GUIMenu_UV& rxUV) { m_axUV[uCorner] = rxUV; }

	// Folds the modifiers holding in the state, then the own animators, then the parent's animators
	// into the drawing values.
	void ApplyModifierChanges(u32 uStateMask, f32& rfX, f32& rfY, f32& rfWidth, f32& rfHeight, u32& ruColour,
							  KELVO_TRANSLUCENCY_MODE& reMode, s32& riTexture, Kelvo_GUIMenu_UV& rxUV0,
							  Kelvo_GUIMenu_UV& rxUV1);
	// One animator: restarted (and nothing changed) when it does not play in the state.
	void ApplyAnimatorChanges(Kelvo_GUIMenu_Animator* pxAnimator, u32 uStateMask, f32& rfX, f32& rfY, f32& rfWidth,
							  f32& rfHeight, u32& ruColour, KELVO_TRANSLUCENCY_MODE& reMode, s32& riTexture,
							  Kelvo_GUIMenu_UV& rxUV0, Kelvo_GUIMenu_UV& rxUV1);

	// Draws the shared overlay quad as set up, its texture corners clockwise from the upper left:
	// (U0, V0), (U1, V0), (U1, V1), (U0, V1).
	static void RenderQuadWithCorners(const Kelvo_GUIMenu_UV& rxUV0, const Kelvo_GUIMenu_UV& rxUV1);
	// Registers a texture in the current reset group and gives a slot of the registry's range the
	// default texture flags; -1 when the registry refuses it.
	static s32 RegisterTexture(const char* szName);

	s32 m_iTextureID = -1;
	u32 m_uHashTextureName = 0;
	Kelvo_String m_xTextureName;
	Kelvo_GUIMenu_UV m_axUV[2] = {{0.0f, 0.0f}, {1.0f, 1.0f}};

private:
	void SetTextureName(const char* szName);
};
