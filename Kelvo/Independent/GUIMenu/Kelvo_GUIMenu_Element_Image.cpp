/*
 * Draws a textured quad through the one overlay quad shared by the renderer. Reading or copying an
 * image ends in SetTextureName, which keeps the name, its registry index and its hash in step.
 * Render starts from the element's own colour, texture, rectangle and corners, lets
 * ApplyModifierChanges alter those working values, and then submits the quad. The element's fields
 * stay as they were, so changes don't pile up from frame to frame.
 */
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Element_Image.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Animator.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Modifier.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"

Kelvo_GUIMenu_UV Kelvo_GUIMenu_Element_Image::GetUV(u32 uCorner) const
{
	return uCorner < 2 ? m_axUV[uCorner] : Kelvo_GUIMenu_UV{0.0f, 0.0f};
}

s32 Kelvo_GUIMenu_Element_Image::RegisterTexture(const char* szName)
{
	const s32 iIndex =
		Kelvo_Texture_Management::AddTextureWithResetGroup(szName, Kelvo_Texture_Management::s_uCurResetGroup, nullptr);
	// The index is checked before it is used on the flags array, since a refused texture comes
	// back as -1.
	if (iIndex >= 0 && iIndex < Kelvo_Texture_Management::kiMaxTextures)
		Kelvo_Texture_Management::TextureFlags[iIndex] = s_iDefaultTextureFlags;
	return iIndex;
}

void Kelvo_GUIMenu_Element_Image::SetTextureName(const char* szName)
{
	// A null or empty name is stored as null, while the hash below is then taken of an empty
	// string.
	m_xTextureName = (szName && szName[0]) ? szName : nullptr;
	m_iTextureID = RegisterTexture(szName);
	m_uHashTextureName = Kelvo_GetHashID_IgnoreExtension(szName ? szName : "");
}

bool Kelvo_GUIMenu_Element_Image::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream, Kelvo_GUIMenu_Root* pxParent,
													   u32 uVersion)
{
	if (!Kelvo_GUIMenu_Element_Base::ReadFromChunkStream(rxStream, pxParent, uVersion))
		return false;
	// The hash read here is replaced by one computed from the name once SetTextureName runs.
	rxStream >> m_axUV[0].u >> m_axUV[0].v >> m_axUV[1].u >> m_axUV[1].v >> m_uHashTextureName;
	char acName[TEXTURE_NAME_BYTES] = {};
	if (!ReadRecordString(rxStream, acName, sizeof(acName), "texture name"))
		return false;
	// After a failed read the name can't be relied on, so no texture is registered; FinishRecord
	// then reports the cut record.
	if (!rxStream.HasReadFailed())
		SetTextureName(acName);
	return FinishRecord(rxStream, "image");
}

void Kelvo_GUIMenu_Element_Image::Copy(const Kelvo_GUIMenu_Root* pxSource)
{
	Kelvo_GUIMenu_Element_Base::Copy(pxSource);
	const auto* pxImage = dynamic_cast<const Kelvo_GUIMenu_Element_Image*>(pxSource);
	if (!pxImage)
		return;
	// Going through the name instead of copying the index registers the texture in the reset group
	// current now, which may differ from the source's.
	SetTextureName(pxImage->m_xTextureName.Buffer);
	m_axUV[0] = pxImage->m_axUV[0];
	m_axUV[1] = pxImage->m_axUV[1];
}

void Kelvo_GUIMenu_Element_Image::Render(u32 uStateMask, f32 fMinX, f32 fMinY, f32 fMaxX, f32 fMaxY)
{
	Kelvo_Overlay_Quad& rxQuad = Kelvo_Render::Overlay;
	rxQuad.m_bNonRotated = true;
	rxQuad.m_bGouraudShaded = false;
	rxQuad.Colour = PackColour(*GetColour());
	rxQuad.TextureIndex = m_iTextureID;
	rxQuad.TranslucencyMode = GetTranslucencyMode();
	f32 fX = fMinX, fY = fMinY, fWidth = fMaxX - fMinX, fHeight = fMaxY - fMinY;
	Kelvo_GUIMenu_UV xUV0 = m_axUV[0], xUV1 = m_axUV[1];
	ApplyModifierChanges(uStateMask, fX, fY, fWidth, fHeight, rxQuad.Colour, rxQuad.TranslucencyMode,
						 rxQuad.TextureIndex, xUV0, xUV1);
	// The quad moves half a unit left and up with its size kept: x from 100 to 300 is drawn from
	// 99.5 to 299.5.
	rxQuad.SetRectXY(fX - 0.5f, fY - 0.5f, fWidth, fHeight);
	RenderQuadWithCorners(xUV0, xUV1);
}

void Kelvo_GUIMenu_Element_Image::RenderQuadWithCorners(const Kelvo_GUIMenu_UV& rxUV0, const Kelvo_GUIMenu_UV& rxUV1)
{
	Kelvo_Overlay_Quad& rxQuad = Kelvo_Render::Overlay;
	const f32 afU[4] = {rxUV0.u, rxUV1.u, rxUV1.u, rxUV0.u};
	const f32 afV[4] = {rxUV0.v, rxUV0.v, rxUV1.v, rxUV1.v};
	for (u32 i = 0; i < 4; ++i)
	{
		rxQuad.U[i] = afU[i];
		rxQuad.V[i] = afV[i];
	}
	rxQuad.Render(true);
}

void Kelvo_GUIMenu_Element_Image::ApplyModifierChanges(u32 uStateMask, f32& rfX, f32& rfY, f32& rfWidth,
														f32& rfHeight, u32& ruColour, KELVO_TRANSLUCENCY_MODE& reMode,
														s32& riTexture, Kelvo_GUIMenu_UV& rxUV0, Kelvo_GUIMenu_UV& rxUV1)
{
	// Array order matters. Position modifiers add up, and for values that are replaced the last
	// one wins. A colour modifier sets alpha as well, so it discards an alpha modifier standing
	// before it.
	for (u32 i = 0; i < m_uModifierCount; ++i)
	{
		const Kelvo_GUIMenu_Modifier* pxModifier = m_ppxModifiers[i];
		if (!pxModifier || !pxModifier->ShouldApply(uStateMask))
			continue;
		switch (pxModifier->m_uModifyType)
		{
		case KELVO_GUIMENU_MODIFY_POSITION:
		{
			const Kelvo_Vector_3 xMove = pxModifier->GetVector3Data();
			rfX += xMove.x;
			rfY += xMove.y;
			break;
		}
		case KELVO_GUIMENU_MODIFY_COLOUR: ruColour = PackColour(pxModifier->GetColourData()); break;
		case KELVO_GUIMENU_MODIFY_TRANSLUCENCY: reMode = KELVO_TRANSLUCENCY_MODE(pxModifier->GetIntData()); break;
		case KELVO_GUIMENU_MODIFY_WIDTH: rfWidth = pxModifier->GetFloatData(); break;
		case KELVO_GUIMENU_MODIFY_HEIGHT: rfHeight = pxModifier->GetFloatData(); break;
		case KELVO_GUIMENU_MODIFY_TEXTURE: riTexture = pxModifier->GetTextureIndexData(); break;
		case KELVO_GUIMENU_MODIFY_UV_SET:
			// A UV modifier without data is passed over and the corners stay as they are.
			if (const Kelvo_GUIMenu_UV_Set* pxUVs = pxModifier->m_pucData ? pxModifier->GetUVSetData() : nullptr)
			{
				rxUV0 = pxUVs->xUV0;
				rxUV1 = pxUVs->xUV1;
			}
			break;
		case KELVO_GUIMENU_MODIFY_ALPHA: ruColour = MultiplyAlpha(ruColour, pxModifier->GetFloatData()); break;
		default: break;
		}
	}
	for (u32 i = 0; i < m_uAnimatorCount; ++i)
		ApplyAnimatorChanges(m_ppxAnimators[i], uStateMask, rfX, rfY, rfWidth, rfHeight, ruColour, reMode, riTexture,
							 rxUV0, rxUV1);
	// The parent's animators come last and work on what the element's own left. An own alpha of
	// 0.5 and a parent's 0.5 take 255 to 128 and then to 64.
	if (m_pxParent)
	{
		for (u32 i = 0; i < m_pxParent->GetAnimatorCount(); ++i)
			ApplyAnimatorChanges(m_pxParent->GetAnimator(i), uStateMask, rfX, rfY, rfWidth, rfHeight, ruColour, reMode,
								 riTexture, rxUV0, rxUV1);
	}
}

void Kelvo_GUIMenu_Element_Image::ApplyAnimatorChanges(Kelvo_GUIMenu_Animator* pxAnimator, u32 uStateMask, f32& rfX,
														f32& rfY, f32& rfWidth, f32& rfHeight, u32& ruColour,
														KELVO_TRANSLUCENCY_MODE&, s32&, Kelvo_GUIMenu_UV& rxUV0,
														Kelvo_GUIMenu_UV& rxUV1)
{
	if (!pxAnimator)
		return;
	if (!pxAnimator->ShouldUseAnimator(uStateMask))
	{
		// Restarting on each draw in which the state doesn't match holds the animator at its
		// beginning, so it plays from the start when its state returns.
		pxAnimator->Restart();
		return;
	}
	switch (pxAnimator->GetModifyType())
	{
	case KELVO_GUIMENU_MODIFY_POSITION:
	{
		const Kelvo_Vector_2 xMove = pxAnimator->GetVector2Data();
		rfX += xMove.x;
		rfY += xMove.y;
		break;
	}
	case KELVO_GUIMENU_MODIFY_UV_SET:
	{
		const Kelvo_GUIMenu_UV_Set xUVs = pxAnimator->GetUVSetData();
		rxUV0 = xUVs.xUV0;
		rxUV1 = xUVs.xUV1;
		break;
	}
	case KELVO_GUIMENU_MODIFY_ALPHA: ruColour = MultiplyAlpha(ruColour, pxAnimator->GetFloatData()); break;
	// Animators scale the size where modifiers replace it: a width modifier of 200 followed by a
	// scale of 0.5 draws 100 wide.
	case KELVO_GUIMENU_MODIFY_WIDTH_SCALE: rfWidth *= pxAnimator->GetFloatData(); break;
	case KELVO_GUIMENU_MODIFY_HEIGHT_SCALE: rfHeight *= pxAnimator->GetFloatData(); break;
	default: break;
	}
}
