#include "Tools/DiscBuilder/Tool_DiscChunkKinds.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Quat.h"
#include "Tools/DiscBuilder/Tool_DiscSource.h"
#include "Tools/Lib/Tool_EntityChunkWriter.h"
#include "Tools/Lib/Tool_HierarchyWriter.h"
#include "Tools/Lib/Tool_ParticleEffectWriter.h"
#include "Tools/Lib/Tool_ParticleTemplateWriter.h"

namespace
{
typedef Tool_ParticleTemplateWriter W_DiscParticles;

// The most samples a curve of a source holds.
constexpr size_t MAX_CURVE_SAMPLES = 256;
// The most texture frames, emitters and sound names a template of a source holds.
constexpr size_t MAX_FRAMES = 256, MAX_EMITTERS = 64, MAX_SOUNDS = 64;

struct Flag
{
	const char* m_szName;
	u32 m_uMask;
};

// The flags of each template by name, the most significant bit first.
const Flag s_axParticleFlags[] = {
	{"UseLighting", 0x80000000},
	{"UseMotionBlur", 0x40000000},
	{"UseRandomRotation", 0x20000000},
	{"LoopAnimation", 0x10000000},
	{"UseFPS", 0x08000000},
	{"UseVelocityDependentRotation", 0x04000000},
	{"AlwaysVertical", 0x02000000},
	{"AlwaysHorizontal", 0x01000000},
	{"RandomTextureOrient", 0x00800000},
	{"3DRotation", 0x00400000},
	{"MirrorRotation", 0x00200000},
	{"AlwaysExport", 0x00100000},
	{"AlignEffectX", 0x00080000},
	{"AlignEffectY", 0x00040000},
	{"AlignEffectZ", 0x00020000},
	{"FixedRotation", 0x00010000},
	{"NearCameraFade", 0x00008000},
	{"RandomLifetime", 0x00004000},
	{"UseSizeScale", 0x00002000},
	{"PreLighting", 0x00001000},
	{"FarCameraFade", 0x00000800},
	{"CrossfadeTextureFrames", 0x00000400},
	{"CanUseExpensiveClipping", 0x00000200},
	{"BillboardJustX", 0x00000100},
	{"BillboardJustY", 0x00000080},
	{"UseUVAsAspect", 0x00000040},
	{"Looped", 0x00000020},
};

const Flag s_axSourceFlags[] = {
	{"UseWind", 0x80000000},
	{"UseParticleDynamics", 0x40000000},
	{"UseSourceDynamics", 0x20000000},
	{"UseTimeScale", 0x10000000},
	{"MovePclesWithSource", 0x08000000},
	{"Burst", 0x04000000},
	{"Looping", 0x02000000},
	{"UseTurbulence", 0x01000000},
	{"ARPTS", 0x00800000},
	{"FixedAirResistance", 0x00400000},
	{"DirectionalGravity", 0x00200000},
	{"PointGravity", 0x00100000},
	{"InheritVelocity", 0x00080000},
	{"UseRange", 0x00040000},
	{"Pregenerate", 0x00020000},
	{"UseSpeedScale", 0x00010000},
	{"StopInstantly", 0x00008000},
};

const Flag s_axEffectFlags[] = {
	{"HasPhoton", 0x80000000},
	{"Looping", 0x40000000},
	{"OrderedRender", 0x20000000},
	{"MoveWithEffect", 0x10000000},
	{"AlwaysExport", 0x08000000},
	{"HasSound", 0x04000000},
	{"Pregenerate", 0x02000000},
	{"SoundLoops", 0x01000000},
	{"ParticlePhotons", 0x00800000},
	{"AlwaysOnTop", 0x00400000},
	{"UseSoundRadiusAndVolume", 0x00200000},
	{"ProjectFlag0", 0x80},
	{"ProjectFlag1", 0x40},
	{"ProjectFlag2", 0x20},
	{"ProjectFlag3", 0x10},
	{"ProjectFlag4", 0x08},
	{"ProjectFlag5", 0x04},
	{"ProjectFlag6", 0x02},
	{"ProjectFlag7", 0x01},
};

// "flags": a list of flag names of the table (none when absent).
template <size_t N> u32 Flags(Tool_DiscObject& rxEntry, const Flag (&axFlags)[N])
{
	u32 uFlags = 0;
	for (const Tool_DiscValue& rxName : rxEntry.Array("flags", 0, N))
	{
		const std::string xName = rxName.String();
		u32 uMask = 0;
		std::string xKnown;
		for (const Flag& rxFlag : axFlags)
		{
			if (xName == rxFlag.m_szName)
				uMask = rxFlag.m_uMask;
			xKnown += std::string(xKnown.empty() ? "" : ", ") + rxFlag.m_szName;
		}
		if (!uMask)
			rxName.Fail("unknown flag \"" + xName + "\" (known: " + xKnown + ")");
		uFlags |= uMask;
	}
	return uFlags;
}

// An optional curve: its samples evenly spaced from 0 to 1, each a number (uFloats 1) or a list of
// uFloats numbers; written in the newest record form. Absent, the curve keeps its default.
void ReadCurve(Tool_DiscObject& rxEntry, const char* szName, u32 uFloats, W_DiscParticles::Curve& rxCurve)
{
	if (!rxEntry.Has(szName))
		return;
	rxCurve = W_DiscParticles::Curve{10002, 0, uFloats, {}};
	for (const Tool_DiscValue& rxSample : rxEntry.Array(szName, 1, MAX_CURVE_SAMPLES))
	{
		if (uFloats == 1)
			rxCurve.m_afSamples.push_back(rxSample.F32());
		else
			for (const Tool_DiscValue& rxElement : rxSample.Array(uFloats, uFloats))
				rxCurve.m_afSamples.push_back(rxElement.F32());
	}
}

void ReadFloats(Tool_DiscObject& rxEntry, const char* szName, f32* pfOut, size_t uCount)
{
	if (!rxEntry.Has(szName))
		return;
	const std::vector<Tool_DiscValue> axValues = rxEntry.Array(szName, uCount, uCount);
	for (size_t i = 0; i < uCount; ++i)
		pfOut[i] = axValues[i].F32();
}

// A template's name: any text, the chunk's name hash its Kelvo_GetHashID.
std::string TemplateName(Tool_DiscObject& rxEntry, const char* szField = "name")
{
	const Tool_DiscValue xName = rxEntry.Field(szField);
	const std::string x = xName.String();
	if (x.empty() || x.size() > 511)
		xName.Fail("expected a name of 1 to 511 characters");
	return x;
}

// An emitter's volume: a point, a cuboid by its corners, a sphere by its radius or a spheroid by its
// half-axes, filled or on its surface.
Tool_ParticleEffectWriter::Volume ReadVolume(const Tool_DiscValue& rxValue)
{
	Tool_DiscObject xVolume = rxValue.Object();
	Tool_ParticleEffectWriter::Volume xOut;
	const Tool_DiscValue xType = xVolume.Field("type");
	const std::string xName = xType.String();
	if (xName == "point")
		xOut.m_iType = 0;
	else if (xName == "cuboid")
	{
		xOut.m_iType = 1;
		const Kelvo_Vector_3 xMin = xVolume.Vector3("min"), xMax = xVolume.Vector3("max");
		const f32 afShape[6] = {xMin.x, xMax.x, xMin.y, xMax.y, xMin.z, xMax.z};
		std::copy(afShape, afShape + 6, xOut.m_afShape);
	}
	else if (xName == "sphere")
	{
		xOut.m_iType = 2;
		xOut.m_afShape[0] = xVolume.F32("radius");
	}
	else if (xName == "spheroid")
	{
		xOut.m_iType = 3;
		const Kelvo_Vector_3 xExtents = xVolume.Vector3("extents");
		xOut.m_afShape[0] = xExtents.x;
		xOut.m_afShape[1] = xExtents.y;
		xOut.m_afShape[2] = xExtents.z;
	}
	else
		xType.Fail("unknown type \"" + xName + "\" (known: \"point\", \"cuboid\", \"sphere\", \"spheroid\")");
	xOut.m_uFlags = (xVolume.Bool("surface", false) ? 0x80000000u : 0u) | (xVolume.Bool("use orientation", false) ? 0x40000000u : 0u);
	xVolume.Finish();
	return xOut;
}
} // namespace

// A particle template (FXPT, version 13): its curves over a particle's age, texture frames, blending,
// lifetime, fades, texture and flags.
void Tool_WriteDiscParticleTemplate(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	W_DiscParticles::Particle x;
	x.m_xName = TemplateName(rxEntry);
	ReadCurve(rxEntry, "colour", 4, x.m_xColour);
	ReadCurve(rxEntry, "size", 1, x.m_xSize);
	ReadCurve(rxEntry, "rotation", 1, x.m_xRotation);
	ReadCurve(rxEntry, "size variation", 1, x.m_xSizeVariation);
	for (const Tool_DiscValue& rxFrame : rxEntry.Array("frames", 0, MAX_FRAMES))
	{
		Tool_DiscObject xFrame = rxFrame.Object();
		W_DiscParticles::TextureFrame xOut;
		const std::vector<Tool_DiscValue> axUVs = xFrame.Field("uv").Array(4, 4);
		for (size_t i = 0; i < 4; ++i)
			xOut.m_afUVs[i] = axUVs[i].F32();
		xOut.m_fTime = xFrame.F32("time");
		xFrame.Finish();
		x.m_axFrames.push_back(xOut);
	}
	x.m_iTranslucency = rxEntry.S32("translucency", 0);
	x.m_fMinLifetime = rxEntry.F32("lifetime", x.m_fMinLifetime);
	x.m_fMaxLifetimeDiff = rxEntry.F32("lifetime variation", x.m_fMaxLifetimeDiff);
	x.m_fBlurLength = rxEntry.F32("blur length", x.m_fBlurLength);
	x.m_fFixedRotation = rxEntry.F32("fixed rotation", x.m_fFixedRotation);
	x.m_uNumFixedRotations = rxEntry.U32("fixed rotations", x.m_uNumFixedRotations);
	x.m_fLightingScale = rxEntry.F32("lighting scale", x.m_fLightingScale);
	x.m_fNearFadeDistance = rxEntry.F32("near fade", x.m_fNearFadeDistance);
	x.m_fNearZeroDistance = rxEntry.F32("near zero", x.m_fNearZeroDistance);
	x.m_fFarFadeDistance = rxEntry.F32("far fade", x.m_fFarFadeDistance);
	x.m_fFarZeroDistance = rxEntry.F32("far zero", x.m_fFarZeroDistance);
	x.m_fFPS = rxEntry.F32("fps", x.m_fFPS);
	if (rxEntry.Has("texture"))
		x.m_xTexture = TemplateName(rxEntry, "texture");
	x.m_fVolumetricDepthScale = rxEntry.F32("volumetric depth scale", x.m_fVolumetricDepthScale);
	x.m_uFlags = Flags(rxEntry, s_axParticleFlags);
	rxEntry.Finish();
	const W_DiscParticles::Bytes aucChunk = W_DiscParticles::ParticleChunk(Kelvo_GetHashID(x.m_xName.c_str()), x);
	rxOut.Bytes(aucChunk.data(), u32(aucChunk.size()));
}

// A source template (FXST, version 5): its curves over the emitter's age, gravity, the particle
// template it releases (by name), its values and flags.
void Tool_WriteDiscSourceTemplate(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	W_DiscParticles::Source x;
	x.m_xName = TemplateName(rxEntry);
	x.m_uParticleTemplateHash = Kelvo_GetHashID(TemplateName(rxEntry, "particle").c_str());
	ReadCurve(rxEntry, "speed", 1, x.m_xSpeed);
	ReadCurve(rxEntry, "angle", 3, x.m_xAngle);
	ReadCurve(rxEntry, "speed spread", 1, x.m_xSpeedSpread);
	ReadCurve(rxEntry, "angle spread", 3, x.m_xAngleSpread);
	ReadCurve(rxEntry, "release rate", 1, x.m_xReleaseRate);
	ReadCurve(rxEntry, "release random", 1, x.m_xReleaseRand);
	ReadCurve(rxEntry, "gravity strength", 1, x.m_xGravityStrength);
	ReadCurve(rxEntry, "turbulence strength", 1, x.m_xTurbulenceStrength);
	ReadFloats(rxEntry, "gravity", x.m_afGravityVector, 3);
	static const char* const s_aszValues[11] = {"duration",		 "air resistance",	  "particle bounce",		"source bounce",
												"particle friction", "time scale",		  "velocity inheritance", "turbulence frequency",
												"range min",		 "range max",		  "range delay time"};
	for (size_t i = 0; i < 11; ++i)
		x.m_afValues[i] = rxEntry.F32(s_aszValues[i], x.m_afValues[i]);
	x.m_uMaxParticles = rxEntry.U32("max particles", x.m_uMaxParticles);
	x.m_iSpawnSourceIndex = rxEntry.S32("spawn source", x.m_iSpawnSourceIndex);
	x.m_uFlags = Flags(rxEntry, s_axSourceFlags);
	rxEntry.Finish();
	const W_DiscParticles::Bytes aucChunk = W_DiscParticles::SourceChunk(Kelvo_GetHashID(x.m_xName.c_str()), x);
	rxOut.Bytes(aucChunk.data(), u32(aucChunk.size()));
}

// An effect template (FXET, version 14): its light, emitters (each a source template by name with its
// place, orientation, velocity, delay and volume), lifetime, sounds, flags and sound event.
void Tool_WriteDiscEffectTemplate(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	W_DiscParticles::Effect x;
	// A template known only by its hash is written under a name of that hash.
	if (rxEntry.Has("hash"))
	{
		if (rxEntry.Has("name"))
			rxEntry.Value().Fail("expected either name or hash");
		x.m_xName = Tool_HierarchyWriter::NameWithHash("e_", rxEntry.U32("hash"));
	}
	else
		x.m_xName = TemplateName(rxEntry);
	ReadCurve(rxEntry, "photon colour", 4, x.m_xPhotonColour);
	ReadCurve(rxEntry, "photon radius", 1, x.m_xPhotonRadius);
	x.m_iPhotonPerParticleSource = rxEntry.S32("photon source", x.m_iPhotonPerParticleSource);
	for (const Tool_DiscValue& rxEmitter : rxEntry.Array("emitters", 0, MAX_EMITTERS))
	{
		Tool_DiscObject xEmitter = rxEmitter.Object();
		W_DiscParticles::Emitter xOut;
		xOut.m_uTemplate = Kelvo_GetHashID(TemplateName(xEmitter, "source").c_str());
		ReadFloats(xEmitter, "offset", xOut.m_afOffset, 3);
		ReadFloats(xEmitter, "orientation", xOut.m_afOrient, 9);
		ReadFloats(xEmitter, "velocity", xOut.m_afVelocity, 3);
		xOut.m_fTimeOffset = xEmitter.F32("time offset", 0.0f);
		if (xEmitter.Has("volume"))
			xOut.m_xVolume = ReadVolume(xEmitter.Field("volume"));
		xOut.m_iOrientationID = xEmitter.S32("orientation id", 0);
		xEmitter.Finish();
		x.m_axEmitters.push_back(xOut);
	}
	x.m_fLifeTime = rxEntry.F32("lifetime", x.m_fLifeTime);
	if (rxEntry.Has("sound"))
	{
		Tool_DiscObject xSound = rxEntry.Field("sound").Object();
		for (const Tool_DiscValue& rxName : xSound.Field("names").Array(1, MAX_SOUNDS))
		{
			const std::string xName = rxName.String();
			if (xName.empty() || xName.size() > 511)
				rxName.Fail("expected a name of 1 to 511 characters");
			x.m_axSounds.push_back(xName);
		}
		x.m_fMinPitch = xSound.F32("min pitch", x.m_fMinPitch);
		x.m_fMaxPitch = xSound.F32("max pitch", x.m_fMaxPitch);
		x.m_fInnerRange = xSound.F32("inner", x.m_fInnerRange);
		x.m_fOuterRange = xSound.F32("outer", x.m_fOuterRange);
		x.m_fVolume = xSound.F32("volume", x.m_fVolume);
		x.m_fMinTimeDelay = xSound.F32("min delay", x.m_fMinTimeDelay);
		x.m_fMaxTimeDelay = xSound.F32("max delay", x.m_fMaxTimeDelay);
		xSound.Finish();
	}
	x.m_uFlags = Flags(rxEntry, s_axEffectFlags);
	if (rxEntry.Has("sound event"))
		x.m_uSoundEvent = Kelvo_GetHashID(TemplateName(rxEntry, "sound event").c_str());
	rxEntry.Finish();
	const W_DiscParticles::Bytes aucChunk = W_DiscParticles::EffectChunk(Kelvo_GetHashID(x.m_xName.c_str()), x);
	rxOut.Bytes(aucChunk.data(), u32(aucChunk.size()));
}

// A placed particle effect (ENTI of classification 33, version 9, both halves): its GUID, position
// and orientation (a 3 x 3 matrix row by row, unturned by default), its effect template by name, the
// emission volume that replaces the template's emitters' own (a point, the template's, by default),
// the retrigger times (0 and 0: the effect runs once a switch-on), the time since its switch-on, its
// collision plane, and whether it starts active, ignores module linking, is a sky-box effect or
// distorts water.
void Tool_WriteDiscParticleEffect(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	typedef Tool_ParticleEffectWriter PW;
	PW::Effect x;
	const u32 uGuid = rxEntry.U32("guid");
	const Kelvo_Vector_3 xPosition = rxEntry.Vector3("position");
	x.m_afPosition[0] = xPosition.x, x.m_afPosition[1] = xPosition.y, x.m_afPosition[2] = xPosition.z;
	f32 afRows[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
	ReadFloats(rxEntry, "orientation", afRows, 9);
	Kelvo_Quat xQuat(Kelvo_Matrix_3x3(afRows[0], afRows[1], afRows[2], afRows[3], afRows[4], afRows[5], afRows[6],
									  afRows[7], afRows[8]));
	const f32 afQuat[4] = {xQuat.x, xQuat.y, xQuat.z, xQuat.w};
	std::copy(afQuat, afQuat + 4, x.m_afQuat);
	x.m_uTemplateHash = Kelvo_GetHashID(TemplateName(rxEntry, "template").c_str());
	if (rxEntry.Has("volume"))
		x.m_xVolume = ReadVolume(rxEntry.Field("volume"));
	if (rxEntry.Has("retrigger"))
	{
		const std::vector<Tool_DiscValue> axTimes = rxEntry.Array("retrigger", 2, 2);
		x.m_fMinRetriggerTime = axTimes[0].F32();
		x.m_fMaxRetriggerTime = axTimes[1].F32();
		if (x.m_fMinRetriggerTime < 0.0f || x.m_fMaxRetriggerTime < x.m_fMinRetriggerTime)
			rxEntry.Field("retrigger").Fail("expected [min, max] with 0 <= min <= max");
	}
	x.m_fTimeSinceLastActivate = rxEntry.F32("time since switch-on", 0.0f);
	if (rxEntry.Has("collision plane"))
	{
		Tool_DiscObject xPlane = rxEntry.Field("collision plane").Object();
		ReadFloats(xPlane, "position", x.m_afCollisionPosition, 3);
		ReadFloats(xPlane, "normal", x.m_afCollisionDirection, 3);
		xPlane.Finish();
	}
	x.m_uFlags = (rxEntry.Bool("active", true) ? PW::kuActive : 0u) |
				 (rxEntry.Bool("ignore module linking", false) ? PW::kuIgnoreModuleLinking : 0u) |
				 (rxEntry.Bool("sky box", false) ? PW::kuSkyboxEffect : 0u) |
				 (rxEntry.Bool("water distorter", false) ? PW::kuWaterDistorterEffect : 0u);
	rxEntry.Finish();
	Tool_EntityChunkWriter::WriteEntity(rxOut, uGuid, 33, 0, PW::EffectRecord(x));
}
