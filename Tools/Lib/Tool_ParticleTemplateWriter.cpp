/*
 * Turns plain particle, source and effect template structs into stand-alone chunks. Each chunk
 * method opens with Begin, writes its curves through WriteCurve and its other fields in stream
 * order, and calls End before it takes the bytes. Fields that depend on the version are tested one
 * by one where they belong in the stream, so the order of the statements is the format.
 */
#include "Tools/Lib/Tool_ParticleTemplateWriter.h"

typedef Tool_ParticleTemplateWriter W;

namespace
{
void Floats(Tool_ChunkWriter& rxOut, const f32* pfValues, u32 uCount)
{
	for (u32 i = 0; i < uCount; ++i)
		rxOut.F32(pfValues[i]);
}

void Begin(Tool_ChunkWriter& rxOut, const char* szID, s32 iVersion, u32 uNameHash, const std::string& xName)
{
	rxOut.Begin(szID, iVersion).U32(uNameHash).String(xName.c_str());
}
} // namespace

void W::WriteCurve(Tool_ChunkWriter& rxOut, const Curve& rxCurve)
{
	// A control point is one element and four bytes more: 8 bytes for a float curve, 20 for a
	// colour curve.
	const u32 uPointBytes = 4 * rxCurve.m_uElementFloats + 4;
	rxOut.U32(rxCurve.m_uForm);
	if (rxCurve.m_uForm < 10000)
		rxOut.Fill(rxCurve.m_uForm * uPointBytes, 0xC5);
	else if (rxCurve.m_uForm <= 10001)
	{
		rxOut.U32(rxCurve.m_uPoints).Fill(rxCurve.m_uPoints * uPointBytes, 0xC5);
		if (rxCurve.m_uForm == 10001)
			rxOut.Fill(12, 0xC6);
	}
	else
		rxOut.U32(0);
	// Counts elements, not floats: eight floats of a colour curve are stored as 2.
	// m_uElementFloats must not be zero, and the floats must make whole elements, since all of
	// them are written.
	rxOut.U32(u32(rxCurve.m_afSamples.size() / rxCurve.m_uElementFloats));
	Floats(rxOut, rxCurve.m_afSamples.data(), u32(rxCurve.m_afSamples.size()));
}

W::Bytes W::CurveRecord(const Curve& rxCurve)
{
	Tool_ChunkWriter xOut;
	WriteCurve(xOut, rxCurve);
	return xOut.Body();
}

W::Bytes W::ParticleChunk(u32 uNameHash, const Particle& rx)
{
	Tool_ChunkWriter xOut;
	Begin(xOut, "FXPT", rx.m_iVersion, uNameHash, rx.m_xName);
	WriteCurve(xOut, rx.m_xColour);
	WriteCurve(xOut, rx.m_xSize);
	WriteCurve(xOut, rx.m_xRotation);
	WriteCurve(xOut, rx.m_xSizeVariation);
	xOut.U32(u32(rx.m_axFrames.size()));
	// The comma keeps both writes in the loop's single statement; a frame takes 16 + 4 = 20 bytes.
	for (const TextureFrame& rxFrame : rx.m_axFrames)
		Floats(xOut, rxFrame.m_afUVs, 4), xOut.F32(rxFrame.m_fTime);
	xOut.S32(rx.m_iTranslucency).F32(rx.m_fMinLifetime).F32(rx.m_fMaxLifetimeDiff).F32(rx.m_fBlurLength).F32(rx.m_fFixedRotation);
	xOut.U32(rx.m_uNumFixedRotations).F32(rx.m_fLightingScale).F32(rx.m_fNearFadeDistance).F32(rx.m_fNearZeroDistance);
	xOut.U32(rx.m_uFlags);
	// The version tests add up: version 11 gets the far distances and the frame rate, but neither
	// texture nor depth scale.
	if (rx.m_iVersion >= 10)
		xOut.F32(rx.m_fFarFadeDistance).F32(rx.m_fFarZeroDistance);
	if (rx.m_iVersion >= 11)
		xOut.F32(rx.m_fFPS);
	if (rx.m_iVersion >= 12)
		xOut.String(rx.m_xTexture.c_str());
	if (rx.m_iVersion >= 13)
		xOut.F32(rx.m_fVolumetricDepthScale);
	xOut.End();
	return xOut.Body();
}

W::Bytes W::SourceChunk(u32 uNameHash, const Source& rx)
{
	Tool_ChunkWriter xOut;
	Begin(xOut, "FXST", rx.m_iVersion, uNameHash, rx.m_xName);
	// This list's order is the stream's order. Curve records carry no label, so swapping two would
	// exchange their meaning unnoticed.
	for (const Curve* pxCurve : {&rx.m_xSpeed, &rx.m_xAngle, &rx.m_xSpeedSpread, &rx.m_xAngleSpread, &rx.m_xReleaseRate,
								 &rx.m_xReleaseRand, &rx.m_xGravityStrength, &rx.m_xTurbulenceStrength})
		WriteCurve(xOut, *pxCurve);
	Floats(xOut, rx.m_afGravityVector, 3);
	xOut.U32(rx.m_uParticleTemplateHash);
	Floats(xOut, rx.m_afValues, 11);
	xOut.U32(rx.m_uMaxParticles);
	if (rx.m_iVersion >= 5)
		xOut.S32(rx.m_iSpawnSourceIndex);
	xOut.U32(rx.m_uFlags);
	xOut.End();
	return xOut.Body();
}

W::Bytes W::EffectChunk(u32 uNameHash, const Effect& rx)
{
	Tool_ChunkWriter xOut;
	Begin(xOut, "FXET", rx.m_iVersion, uNameHash, rx.m_xName);
	WriteCurve(xOut, rx.m_xPhotonColour);
	WriteCurve(xOut, rx.m_xPhotonRadius);
	if (rx.m_iVersion >= 13)
		xOut.S32(rx.m_iPhotonPerParticleSource);
	xOut.U32(u32(rx.m_axEmitters.size()));
	for (const Emitter& rxEmitter : rx.m_axEmitters)
	{
		xOut.U32(rxEmitter.m_uTemplate);
		Floats(xOut, rxEmitter.m_afOffset, 3);
		Floats(xOut, rxEmitter.m_afOrient, 9);
		Floats(xOut, rxEmitter.m_afVelocity, 3);
		xOut.F32(rxEmitter.m_fTimeOffset);
		// The volume's length depends on its type, so emitters differ in size: 68 + 8 + 4 = 80
		// bytes with a point, 104 with a box.
		const Bytes aucVolume = Tool_ParticleEffectWriter::VolumeRecord(rxEmitter.m_xVolume);
		xOut.Bytes(aucVolume.data(), u32(aucVolume.size()));
		xOut.S32(rxEmitter.m_iOrientationID);
	}
	xOut.F32(rx.m_fLifeTime);
	// Versions 3 to 9 get 16 zero bytes and version 2 nothing, so sounds given for them are not
	// written.
	if (rx.m_iVersion >= 3 && rx.m_iVersion < 10)
		xOut.Fill(16, 0);
	else if (rx.m_iVersion >= 10)
	{
		xOut.S32(s32(rx.m_axSounds.size()));
		// Without sounds, zeros stand in for the floats written below: two at version 10 (8
		// bytes), five at 11 (20), seven from 12 (28). The two branches must be kept in step.
		if (rx.m_axSounds.empty())
			xOut.Fill(rx.m_iVersion >= 12 ? 28 : (rx.m_iVersion >= 11 ? 20 : 8), 0);
		else
		{
			xOut.F32(rx.m_fMinPitch).F32(rx.m_fMaxPitch);
			if (rx.m_iVersion >= 11)
				xOut.F32(rx.m_fInnerRange).F32(rx.m_fOuterRange).F32(rx.m_fVolume);
			if (rx.m_iVersion >= 12)
				xOut.F32(rx.m_fMinTimeDelay).F32(rx.m_fMaxTimeDelay);
			for (const std::string& xSound : rx.m_axSounds)
				xOut.String(xSound.c_str());
		}
	}
	xOut.U32(rx.m_uFlags);
	if (rx.m_iVersion >= 7)
		xOut.U32(rx.m_uInstances).Fill(8 * rx.m_uInstances, 0x1E);
	if (rx.m_iVersion >= 14)
		xOut.U32(rx.m_uSoundEvent);
	xOut.End();
	return xOut.Body();
}
