// The console's particle renderer: one emitter's particles as four-vertex fans, for every active
// camera that sees the effect. Each particle is a billboard (facing the camera, or aligned to the
// effect or to one axis), rotated, stretched along its motion, sized, tinted and faded by its distance
// from the camera, with the texture frame of its age; a project batch draws flat outline tags whose
// colour carries the effect's outline id for the game's ink outline.
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Effect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "Host/GX/GX.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Particle.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Particle_Template.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX.h"

namespace
{
typedef Kelvo_PFX_Particle_Template PT;
typedef Kelvo_Vector_3 V;
constexpr f32 kfTwoPi = 6.28318531f;

// Takes a fraction, clamps it before scaling and rounds to nearest: 0.5 gives 128.
u32 ColourByte(f32 f) { return u32(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); }

// A stage computes d + (1 - c) * a + c * b from its four inputs. These settings add no bias or
// scale, clamp the sum and leave it in the register that the next stage reads as its previous
// result.
void SetStage(GXTevStageID eStage)
{
	GXSetTevColorOp(eStage, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
	GXSetTevAlphaOp(eStage, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
}

// Stage 1 without an alpha texture: the colour passed on, alpha 1 (0 + 0.5, doubled).
void OpaqueAlphaStage(GXTevColorArg eColourA)
{
	GXSetTevSwapMode(GX_TEVSTAGE1, GX_TEV_SWAP0, GX_TEV_SWAP0);
	GXSetTevOrder(GX_TEVSTAGE1, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR0A0);
	// With c at zero the stage yields eColourA plus the previous colour: GX_CC_ZERO passes the
	// colour on unchanged, GX_CC_RASC adds the vertex colour to it.
	GXSetTevColorIn(GX_TEVSTAGE1, eColourA, GX_CC_ZERO, GX_CC_ZERO, GX_CC_CPREV);
	GXSetTevAlphaIn(GX_TEVSTAGE1, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO);
	GXSetTevColorOp(GX_TEVSTAGE1, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
	GXSetTevAlphaOp(GX_TEVSTAGE1, GX_TEV_ADD, GX_TB_ADDHALF, GX_CS_SCALE_2, GX_TRUE, GX_TEVPREV);
}

// The frame of the age: crossfades draw their first frame; by frames a second (looping or held at the
// last); else the last frame reached. A template without frames draws the whole texture.
void FrameUVs(const PT& rxTemplate, f32 a, f32 (&afUV)[4])
{
	const Kelvo_PFX_TextureFrame* pxFrames = rxTemplate.m_pxTextureFrames;
	// A null frame array counts as no frames, so it is never indexed.
	const u32 n = pxFrames ? rxTemplate.m_uNumTextureFrames : 0;
	const Kelvo_PFX_TextureFrame* pxFrame = nullptr;
	if (n == 0)
		;
	else if (rxTemplate.HasFlag(PT::kuCrossfadeTextureFrames))
	{
		const Kelvo_PFX_TextureFrame* pxSecond = nullptr;
		f32 fWeight = 0.0f;
		rxTemplate.GetTextureFramesForCrossfadeAtTime(a, pxFrame, pxSecond, fWeight);
	}
	else if (rxTemplate.HasFlag(PT::kuUseFPS))
	{
		// The age is a fraction of the lifetime, and the template's minimum lifetime turns it into
		// seconds for all its particles. With 2 seconds, age 0.5 and 10 frames a second k is 10;
		// of 4 frames that shows frame 2 when looping and frame 3 when held. The max keeps a
		// negative value out of the unsigned cast.
		const u32 k = u32(std::max(0.0f, rxTemplate.m_fMinLifetime * a * rxTemplate.m_fFPS));
		pxFrame = &pxFrames[rxTemplate.HasFlag(PT::kuLoopAnimation) ? k % n : std::min(k, n - 1)];
	}
	else
	{
		// Searches back from the last frame, which relies on ascending times: with times 0, 0.3
		// and 0.6 an age of 0.5 stops at frame 1. Frame 0 is taken even if its own time has not
		// come yet.
		u32 i = n - 1;
		while (i > 0 && !(pxFrames[i].m_fTime <= a))
			--i;
		pxFrame = &pxFrames[i];
	}
	if (pxFrame)
		std::memcpy(afUV, pxFrame->m_afTextureUVs, sizeof(afUV));
	else
	{
		afUV[0] = afUV[1] = 0.0f;
		afUV[2] = afUV[3] = 1.0f;
	}
}

// Alpha after the near and far fades at distance d; a fade whose distances are equal cuts at them.
f32 Faded(const PT& rxTemplate, f32 fAlpha, f32 d)
{
	// With a fade distance of 10 and a zero distance of 2, a particle at 6 keeps 4/8 of its alpha.
	// Nearer than the zero distance the result turns negative, which the caller treats as
	// invisible.
	if (rxTemplate.HasFlag(PT::kuNearCameraFade) && d < rxTemplate.m_fNearFadeDistance)
	{
		const f32 fSpan = rxTemplate.m_fNearFadeDistance - rxTemplate.m_fNearZeroDistance;
		fAlpha = fSpan != 0.0f ? fAlpha * (d - rxTemplate.m_fNearZeroDistance) / fSpan : (d < rxTemplate.m_fNearZeroDistance ? 0.0f : fAlpha);
	}
	// The same ramp outwards: fading from 50 to a zero distance of 100, a particle at 75 keeps
	// -25/-50, or half. When both fades apply their factors multiply.
	if (rxTemplate.HasFlag(PT::kuFarCameraFade) && d > rxTemplate.m_fFarFadeDistance)
	{
		const f32 fSpan = rxTemplate.m_fFarFadeDistance - rxTemplate.m_fFarZeroDistance;
		fAlpha = fSpan != 0.0f ? fAlpha * (d - rxTemplate.m_fFarZeroDistance) / fSpan : (d > rxTemplate.m_fFarZeroDistance ? 0.0f : fAlpha);
	}
	return fAlpha;
}
} // namespace

void Kelvo_PFX_Effect::Platform_RenderParticles(const Kelvo_PFX_Particle* pxParticles, unsigned int uNumParticles,
												const Kelvo_PFX_Particle_Template* pxTemplate, const Kelvo_RGBA& xLightColour) const
{
	if (!uNumParticles || !pxTemplate || !pxParticles)
		return;
	const PT& rxTemplate = *pxTemplate;
	Kelvo_Render_States& rxStates = Kelvo_Render::CurrentStates;
	const bool bProject = (m_usPFXFlags & kusProject) != 0;

	rxStates.RequestTextureIndex(0, rxTemplate.m_iTextureHandle);
	// Two loaded textures mean that a separate alpha texture sits in GX_TEXMAP1, which the second
	// stage then samples.
	const bool bAlphaTexture = rxTemplate.m_iTextureHandle != Kelvo_Render_States::kiNotTracked && Kelvo_GX::s_cTexturesLoaded == 2;

	GXSetNumTevStages(2);
	GXSetTevSwapMode(GX_TEVSTAGE0, GX_TEV_SWAP0, GX_TEV_SWAP0);
	GXSetTexCoordGen2(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY, GX_FALSE, GX_PTIDENTITY);
	GXSetTexCoordGen2(GX_TEXCOORD1, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY, GX_FALSE, GX_PTIDENTITY);
	GXSetNumTexGens(1);
	GXSetNumChans(1);
	u32 uOutlineID = 0;
	bool bPerParticle = false;
	u32 uTopByte = 0;
	if (!bProject)
	{
		GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0);
		// Only b and c are set, so the colour is texture times vertex colour. Alpha is left at
		// zero here because stage 1 supplies it.
		GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_TEXC, GX_CC_RASC, GX_CC_ZERO);
		GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO);
		SetStage(GX_TEVSTAGE0);
		if (bAlphaTexture)
		{
			GXSetTevSwapMode(GX_TEVSTAGE1, GX_TEV_SWAP0, GX_TEV_SWAP1);
			GXSetTevOrder(GX_TEVSTAGE1, GX_TEXCOORD0, GX_TEXMAP1, GX_COLOR0A0);
			GXSetTevColorIn(GX_TEVSTAGE1, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_CPREV);
			// Alpha becomes the alpha texture times the vertex alpha, which carries the distance
			// fade; the colour passes through from stage 0.
			GXSetTevAlphaIn(GX_TEVSTAGE1, GX_CA_ZERO, GX_CA_TEXA, GX_CA_RASA, GX_CA_ZERO);
			SetStage(GX_TEVSTAGE1);
		}
		else
			OpaqueAlphaStage(GX_CC_ZERO);
		const KELVO_TRANSLUCENCY_MODE eMode = KELVO_TRANSLUCENCY_MODE(rxTemplate.m_eTranslucency);
		rxStates.RequestTranslucencyMode(eMode);
		// Only opaque particles write depth; a blended one would otherwise hide particles behind
		// it that are drawn later.
		rxStates.RequestZBufferWriteEnabled(eMode == KELVO_TRANSLUCENCY_OFF);
	}
	else
	{
		uOutlineID = Project_GetOutlineID(*this, u32(uintptr_t(pxTemplate)), bPerParticle);
		Project_SetCurrentDynamicID(uOutlineID >> 8);
		// The low three bits of the ID's second byte become the constant blue, in steps of 16: an
		// ID of 0x300 gives 3 * 16 = 48. Stage 0 outputs this constant and stage 1 adds the vertex
		// colour to it.
		GXSetTevKColor(GX_KCOLOR1, GXColor{0, 0, u8(((uOutlineID >> 8) & 7) * 16), 0});
		GXSetTevKColorSel(GX_TEVSTAGE0, GX_TEV_KCSEL_K1);
		GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR_NULL);
		GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_KONST);
		GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_TEXA);
		SetStage(GX_TEVSTAGE0);
		if (bAlphaTexture)
		{
			GXSetTevSwapMode(GX_TEVSTAGE1, GX_TEV_SWAP0, GX_TEV_SWAP1);
			GXSetTevOrder(GX_TEVSTAGE1, GX_TEXCOORD0, GX_TEXMAP1, GX_COLOR0A0);
			GXSetTevColorIn(GX_TEVSTAGE1, GX_CC_RASC, GX_CC_ZERO, GX_CC_ZERO, GX_CC_CPREV);
			GXSetTevAlphaIn(GX_TEVSTAGE1, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_TEXA);
			SetStage(GX_TEVSTAGE1);
		}
		else
			OpaqueAlphaStage(GX_CC_RASC);
		// Tags are drawn solid, so the alpha test cuts out the particle's shape where blending
		// would mix neighbouring IDs, and depth is written.
		rxStates.RequestAlphaTest(true, 10);
		rxStates.RequestTranslucencyMode(KELVO_TRANSLUCENCY_OFF);
		rxStates.RequestZBufferWriteEnabled(true);
		// The template's red at age 0, cut down rather than rounded (0.5 gives 127), fills the top
		// byte of the tag colour; the masks with 0x00FFFFFF make room for it.
		uTopByte = u32(255.0f * std::clamp(rxTemplate.m_xColour.GetValue(0.0f).m_fR, 0.0f, 1.0f)) << 24;
	}
	rxStates.RequestZBufferCompareMode((m_usPFXFlags & kusAlwaysOnTop) ? KELVO_ZBUFFERCMP_ALWAYS : KELVO_ZBUFFERCMP_LESSEQUAL);
	const u32 uBatchTag = (Project_GetEncodedTagColour(uOutlineID) & 0x00FFFFFFu) | uTopByte;

	const bool bMotionBlur = rxTemplate.HasFlag(PT::kuUseMotionBlur);
	const bool b3DRotation = rxTemplate.HasFlag(PT::ku3DRotation);
	const bool bSizeScale = rxTemplate.HasFlag(PT::kuUseSizeScale);
	const Kelvo_Matrix_3x3* pxOri = GetOrientation();
	for (s32 c = 0; c < Kelvo_Camera::GetNumberOfCameras() && u32(c) < Kelvo_Camera::kuNumberOfCameraSlots; ++c)
	{
		// A camera must be both active and set in the effect's own flags.
		if (!Kelvo_Camera::IsCameraActive(u32(c)) || !(m_ucCameraFlags & (1u << c)))
			continue;
		if (Kelvo_Camera::s_uCameraIndex != u32(c))
			Kelvo_Camera::SetCameraIndex(u32(c));
		Kelvo_Render::Platform_ApplyCameraSettings();
		// The particles are given in world space: the view alone places them.
		Kelvo_GX::LoadModelMatrix(Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1), V(0, 0, 0));
		const Kelvo_CameraData& rxCamera = Kelvo_Camera::GetCurrentCamera();
		const V xCameraRight = rxCamera.Orientation.GetColumn1(), xCameraUp = rxCamera.Orientation.GetColumn2();
		for (u32 i = 0; i < uNumParticles; ++i)
		{
			const Kelvo_PFX_Particle& rxParticle = pxParticles[i];
			const f32 a = rxParticle.m_fAge, s = rxParticle.m_fSeed;
			// Skybox particles are stored relative to the camera, so adding its position keeps
			// them at a fixed offset however far it moves. The distance fade below then measures
			// that offset.
			V P = rxParticle.m_xPosition;
			if (m_usPFXFlags & kusSkybox)
				P += rxCamera.Position;
			Kelvo_RGBA xColour = rxTemplate.m_xColour.GetValue(a);
			if (rxTemplate.HasFlag(PT::kuUseLighting))
			{
				xColour.m_fR *= xLightColour.m_fR;
				xColour.m_fG *= xLightColour.m_fG;
				xColour.m_fB *= xLightColour.m_fB;
			}
			xColour.m_fA = Faded(rxTemplate, xColour.m_fA, (P - rxCamera.Position).Magnitude());
			// Also catches the negative alpha that Faded returns. A particle dropped here never
			// reaches the random draw below, so visibility affects how far the shared stream
			// advances.
			if (xColour.m_fA <= 0.0f)
				continue;
			f32 fSize = rxTemplate.m_xSize.GetValue(a);
			if (bSizeScale)
				fSize *= m_fSizeScale;
			// The variation only shrinks in proportion to the seed: a seed of 0.5 with a variation
			// of 0.4 gives 0.8 of the size, and a seed of 0 the full size.
			fSize *= 1.0f - s * rxTemplate.m_xSizeVariation.GetValue(a);
			// The blur reaches back no further than the particle has lived: at age 0.1 of a 2
			// second life it is held to 0.2 seconds even if the blur length is 0.5.
			const f32 fBlurTime = std::min(rxTemplate.m_fBlurLength, a * rxTemplate.GetLifetime(s));
			const V xTail = P - rxParticle.m_xVelocity * fBlurTime;

			f32 r = 0.0f;
			if (rxTemplate.HasFlag(PT::kuFixedRotation))
			{
				r = rxTemplate.m_fFixedRotation * 0.0174533f;
				const u32 n = rxTemplate.m_uNumFixedRotations;
				// The seed picks one of n equal steps of the circle, so it stays the same from
				// frame to frame: 0.6 with 4 steps gives step 2, half a turn on top of the fixed
				// angle.
				if (n > 1)
					r += kfTwoPi * f32(u32(s * f32(n))) / f32(n);
			}
			else if (!(bMotionBlur && !b3DRotation))
			{
				// A blurred particle without 3D rotation skips this branch, as its quad is laid
				// along its motion and the angle would go unused.
				if (rxTemplate.HasFlag(PT::kuUseRandomRotation))
				{
					// Drawn for every particle in every drawing, so what is drawn moves the shared stream.
					const f32 fRandom = Kelvo_Random::s_xSharedGenerator.NextUnit();
					// The random number is drawn even at a time scale of zero, but the angle is
					// then held at 0 so that particles do not flicker while the game is paused.
					r = Kelvo_Timers::s_fGameTimeScale == 0.0f ? 0.0f : kfTwoPi * fRandom;
				}
				else
					r = kfTwoPi * (s + rxTemplate.m_xRotation.GetValue(a));
				// The lowest bit of the seed's float pattern decides the mirroring, so a particle
				// keeps its direction for life.
				u32 uSeedBits;
				std::memcpy(&uSeedBits, &s, sizeof(uSeedBits));
				if (rxTemplate.HasFlag(PT::kuMirrorRotation) && (uSeedBits & 1))
					r = -r;
			}

			V R = xCameraRight, U = xCameraUp;
			if (b3DRotation)
			{
				// R and U are perpendicular unit vectors for any angle, fixed to the world's axes
				// rather than the camera's. Without motion blur the same angle also turns the quad
				// in its own plane further down.
				const f32 fSin = std::sin(r), fCos = std::cos(r);
				R = V(fCos, 0.0f, -fSin);
				U = V(fSin * fSin, fCos, fSin * fCos);
			}
			else if (rxTemplate.HasFlag(PT::kuAlignEffectX) && pxOri)
			{
				// The quad spans the two effect axes other than the one named by the flag. The
				// first matching flag wins, and without an orientation the camera's axes stay in
				// use.
				R = pxOri->GetColumn2();
				U = pxOri->GetColumn3();
			}
			else if (rxTemplate.HasFlag(PT::kuAlignEffectY) && pxOri)
			{
				R = pxOri->GetColumn1();
				U = pxOri->GetColumn3();
			}
			else if (rxTemplate.HasFlag(PT::kuAlignEffectZ) && pxOri)
			{
				R = pxOri->GetColumn1();
				U = pxOri->GetColumn2();
			}
			else if (rxTemplate.HasFlag(PT::kuBillboardJustY) && pxOri)
				U = pxOri->GetColumn3();
			else if (rxTemplate.HasFlag(PT::kuBillboardJustX) && pxOri)
				R = pxOri->GetColumn2();
			// From here R and U are half edges, so the quad is twice fSize across.
			R *= fSize;
			U *= fSize;

			f32 afUV[4];
			FrameUVs(rxTemplate, a, afUV);
			// Widens the quad by the frame's shape: a frame 0.5 wide and 0.25 high doubles R. A
			// frame of no height is left alone to avoid dividing by zero.
			if (rxTemplate.HasFlag(PT::kuUseUVAsAspect) && afUV[3] != afUV[1])
				R *= (afUV[2] - afUV[0]) / (afUV[3] - afUV[1]);

			V axCorner[4];
			if (bMotionBlur)
			{
				// Both ends are pushed out along the motion by D, cut to 0.1 when the tail is
				// longer than that. A shorter D is used as it is, so a particle at rest never
				// divides by zero.
				V D = P - xTail;
				const f32 fLengthSquared = D.MagnitudeSquared();
				if (fLengthSquared > 0.01f)
					D = D * (0.1f / std::sqrt(fLengthSquared));
				const V H = P + D, T = xTail - D;
				// The streak is stretched along whichever quad axis the motion follows more
				// closely. The end lying further along that axis gets the positive half edge: at
				// -0.3 along R and 0.1 along U the head is the left end. Swapping ends this way
				// keeps the corner order and stops the quad from folding over itself.
				const f32 fAlongR = D * R, fAlongU = D * U;
				if (std::fabs(fAlongR) > std::fabs(fAlongU))
				{
					const V& rxLeft = fAlongR > 0.0f ? T : H;
					const V& rxRight = fAlongR > 0.0f ? H : T;
					axCorner[0] = rxLeft - R - U;
					axCorner[1] = rxRight + R - U;
					axCorner[2] = rxRight + R + U;
					axCorner[3] = rxLeft - R + U;
				}
				else
				{
					const V& rxLow = fAlongU > 0.0f ? T : H;
					const V& rxHigh = fAlongU > 0.0f ? H : T;
					axCorner[0] = rxLow - R - U;
					axCorner[1] = rxLow + R - U;
					axCorner[2] = rxHigh + R + U;
					axCorner[3] = rxHigh - R + U;
				}
			}
			else
			{
				V R2 = R, U2 = U;
				if (r != 0.0f)
				{
					const f32 fSin = std::sin(r), fCos = std::cos(r);
					R2 = R * fCos + U * fSin;
					U2 = U * fCos - R * fSin;
				}
				axCorner[0] = P - R2 - U2;
				axCorner[1] = P + R2 - U2;
				axCorner[2] = P + R2 + U2;
				axCorner[3] = P - R2 + U2;
			}

			// The seed picks one of four orientations made by flips, not quarter turns: 1 flips v,
			// 3 flips u and 2 flips both. A seed of 0.6 gives 2, which amounts to half a turn.
			const u32 k = rxTemplate.HasFlag(PT::kuRandomTextureOrient) ? u32(4.0f * s) : 0;
			f32 uA = afUV[0], vA = afUV[1], uB = afUV[2], vB = afUV[3];
			if (k == 1 || k == 2)
				std::swap(vA, vB);
			if (k == 2 || k == 3)
				std::swap(uA, uB);
			const f32 afU[4] = {uA, uB, uB, uA}, afV[4] = {vA, vA, vB, vB};

			// With per-particle tags the IDs step by 2 with the index i, so from 0x300 particle 3
			// gets 0x306. The index counts skipped particles too, which keeps a tag tied to its
			// place in the array.
			u32 uRGBA;
			if (!bProject)
				uRGBA = ColourByte(xColour.m_fR) << 24 | ColourByte(xColour.m_fG) << 16 | ColourByte(xColour.m_fB) << 8 | ColourByte(xColour.m_fA);
			else
				uRGBA = bPerParticle ? (Project_GetEncodedTagColour(uOutlineID + 2 * i) & 0x00FFFFFFu) | uTopByte : uBatchTag;

			// The vertex layout is not set in this function: it relies on Platform_BeginRender
			// having declared position, colour and texture coordinates, sent here in that order.
			GXBegin(GX_TRIANGLEFAN, GX_VTXFMT3, 4);
			for (u32 v = 0; v < 4; ++v)
			{
				GXPosition3f32(axCorner[v].x, axCorner[v].y, axCorner[v].z);
				GXColor1u32(uRGBA);
				GXTexCoord2f32(afU[v], afV[v]);
			}
			GXEnd();
		}
		// The counters take the whole batch for each camera drawn, including particles skipped as
		// invisible.
		Kelvo_Render::s_uNumParticlesRendered += uNumParticles;
		Kelvo_Render::s_iNumTriPassesRendered += int(2 * uNumParticles);
		Kelvo_Render::s_aiNumberOfTrianglesRendered[9] += int(2 * uNumParticles);
	}
	GXFlush();
}
