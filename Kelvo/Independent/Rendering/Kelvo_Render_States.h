#pragma once
// The one cache of the graphics processor's pipeline state (Kelvo_Render::CurrentStates), through
// which every renderer changes it. A setter stores its value and sends the matching state; a Request
// member compares with the cache first and calls the setter only when the value differs, so that no
// state is written twice. A renderer that programs the texture maps itself marks the stage as not
// tracked (-2), so that the next request binds again. Main thread only.
//
// The setters are the platform's (on this platform Kelvo/Wii/Rendering/Kelvo_Render_States.cpp).
#include "Kelvo/Independent/Core/Kelvo_Types.h"

enum KELVO_ZBUFFERCMP_ID
{
	KELVO_ZBUFFERCMP_LESSEQUAL = 0,
	KELVO_ZBUFFERCMP_ALWAYS = 1,
	KELVO_ZBUFFERCMP_EQUALS = 2,
	KELVO_ZBUFFERCMP_GREATER = 3,
};

enum KELVO_CULLMODE_ID
{
	KELVO_CULLMODE_NONE = 0,
	KELVO_CULLMODE_CW = 1,
	KELVO_CULLMODE_CCW = 2,
};

enum KELVO_TRANSLUCENCY_MODE
{
	KELVO_TRANSLUCENCY_OFF = 0,
	KELVO_TRANSLUCENCY_NORMAL = 1,
	KELVO_TRANSLUCENCY_INVCOLOUR = 2,
	KELVO_TRANSLUCENCY_COLOUR = 3,
	KELVO_TRANSLUCENCY_DOUBLECOLOUR = 4,
	KELVO_TRANSLUCENCY_GLOWING = 5,
	KELVO_TRANSLUCENCY_DARKENINGCOLOUR = 6,
	KELVO_TRANSLUCENCY_JUSTSETZ = 7,
	KELVO_TRANSLUCENCY_ALPHACOMPARE = 8,
	KELVO_TRANSLUCENCY_UGH = 9,
	KELVO_TRANSLUCENCY_NOT_SET = 10,
	KELVO_TRANSLUCENCY_SPECIAL_HEATHAZE = 11,
	KELVO_TRANSLUCENCY_MINIMUM = 12,
	KELVO_TRANSLUCENCY_ADD = 13,
};

enum KELVO_TEXTUREOP_ID
{
	KELVO_TEXTUREOP_SINGLE_PASS = 0,
	KELVO_TEXTUREOP_SINGLE_PASS_2X = 1,
	KELVO_TEXTUREOP_WOLFVISION = 2,
	KELVO_TEXTUREOP_MODULATE = 3,
	KELVO_TEXTUREOP_TOON = 4,
	KELVO_TEXTUREOP_SELFILLUMINATE = 5,
	KELVO_TEXTUREOP_PAINTERLY = 6,
	KELVO_TEXTUREOP_SPECULAR = 7,
	KELVO_TEXTUREOP_OPAQUE = 8,
	KELVO_TEXTUREOP_LIGHTPASS = 9,
	KELVO_TEXTUREOP_PLAINTEXTURE = 10,
	KELVO_TEXTUREOP_BRIGHTGREEN = 11,
	KELVO_TEXTUREOP_REFLECTIVE = 12,
	KELVO_TEXTUREOP_JUSTALPHA = 13,
	KELVO_TEXTUREOP_WHITE = 14,
	KELVO_TEXTUREOP_DUALTEXTURE = 15,
	KELVO_TEXTUREOP_LERP = 16,
	KELVO_TEXTUREOP_COLOUR = 17,
	KELVO_TEXTUREOP_COPYALPHA = 18,
	KELVO_TEXTUREOP_VIEWTEXTURECOLOUR = 19,
	KELVO_TEXTUREOP_VIEWTEXTUREALPHA = 20,
	KELVO_TEXTUREOP_CUSTOM = 21,
	KELVO_TEXTUREOP_INVALID = 22,
};

class Kelvo_Render_States
{
public:
	static constexpr int kiNumTextureStages = 4;
	static constexpr int kiNoTexture = -1;
	static constexpr int kiNotTracked = -2; // bound outside the cache

	// Per stage: the texture index bound, -1 none, -2 not tracked, or minus the stage before's index
	// where that texture's alpha map occupies this stage.
	int TextureIndex[kiNumTextureStages];
	bool WireFrameMode;		   // never written on this platform
	bool DitheringMode;
	bool ZBufferEnabled;
	KELVO_ZBUFFERCMP_ID ZBufferCompareMode;
	bool ZBufferWriteEnabled;
	bool AlphaBlendingEnabled; // in step with the translucency mode
	KELVO_TRANSLUCENCY_MODE TranslucencyMode;
	KELVO_TEXTUREOP_ID TextureOpMode; // never written on this platform
	bool AlphaTest;
	bool DynamicLights;		   // never written on this platform
	KELVO_CULLMODE_ID m_eCullMode;
	int m_iAlphaTestRef;	   // 0-255; reaches the hardware with the next SetAlphaTest

	// Binds through the texture binder unless the stage already holds the index; where the binder
	// also bound the texture's alpha map, the next stage records minus the index.
	void SetTextureIndex(int iStage, int iIndex);
	void SetDitheringMode(bool bOn);
	// Each of the three depth setters stores its value and sends all three together.
	void SetZBufferEnabled(bool bOn);
	void SetZBufferCompareMode(KELVO_ZBUFFERCMP_ID eMode);
	void SetZBufferWriteEnabled(bool bOn);
	void SetAlphaBlending(bool bOn) { AlphaBlendingEnabled = bOn; }
	// Modes 0-9 set their blend; modes 10-13 are only stored.
	void SetTranslucencyMode(KELVO_TRANSLUCENCY_MODE eMode);
	// On: alpha greater than the reference passes, depth tested after texturing. Off: every alpha
	// passes, depth tested before texturing.
	void SetAlphaTest(bool bOn);
	void SetCullMode(KELVO_CULLMODE_ID eMode);
	// Nothing on this platform; the values are not stored.
	void SetWireFrameMode(bool) {}
	void SetTextureOpMode(KELVO_TEXTUREOP_ID) {}
	void SetDynamicLights(bool) {}
	// The state the renderer starts in and every in-game frame's passes begin from, set through the
	// setters: no textures, dithering, depth test, compare less-or-equal and write on, no blending or
	// translucency, alpha test on, no culling. The alpha-test reference 10 is written without a setter,
	// so it reaches the hardware only with the next change of the alpha test.
	void SetStartingStates()
	{
		for (int iStage = 0; iStage < kiNumTextureStages; ++iStage)
			SetTextureIndex(iStage, kiNoTexture);
		SetWireFrameMode(false);
		SetDitheringMode(true);
		SetZBufferEnabled(true);
		SetZBufferCompareMode(KELVO_ZBUFFERCMP_LESSEQUAL);
		SetZBufferWriteEnabled(true);
		SetAlphaBlending(false);
		SetTranslucencyMode(KELVO_TRANSLUCENCY_OFF);
		SetTextureOpMode(KELVO_TEXTUREOP_SINGLE_PASS);
		SetAlphaTest(true);
		SetDynamicLights(false);
		SetCullMode(KELVO_CULLMODE_NONE);
		m_iAlphaTestRef = 10;
	}

	// -2 only records that the caller binds by itself.
	void RequestTextureIndex(int iStage, int iIndex)
	{
		if (iIndex == kiNotTracked)
			TextureIndex[iStage] = kiNotTracked;
		else if (TextureIndex[iStage] != iIndex || TextureIndex[iStage] == kiNotTracked)
			SetTextureIndex(iStage, iIndex);
	}
	void RequestAlphaTest(bool bOn, int iRef)
	{
		if (bOn != AlphaTest || iRef != m_iAlphaTestRef)
		{
			m_iAlphaTestRef = iRef;
			SetAlphaTest(bOn);
		}
	}
	void RequestTranslucencyMode(KELVO_TRANSLUCENCY_MODE eMode)
	{
		if (eMode != TranslucencyMode)
			SetTranslucencyMode(eMode);
	}
	void RequestZBufferCompareMode(KELVO_ZBUFFERCMP_ID eMode)
	{
		if (eMode != ZBufferCompareMode)
			SetZBufferCompareMode(eMode);
	}
	void RequestZBufferWriteEnabled(bool bOn)
	{
		if (bOn != ZBufferWriteEnabled)
			SetZBufferWriteEnabled(bOn);
	}
	// The same compare-first rule, for the two states renderers check themselves.
	void RequestZBufferEnabled(bool bOn)
	{
		if (bOn != ZBufferEnabled)
			SetZBufferEnabled(bOn);
	}
	void RequestCullMode(KELVO_CULLMODE_ID eMode)
	{
		if (eMode != m_eCullMode)
			SetCullMode(eMode);
	}
};
