#pragma once
// Writes the chunk data of the engine's particle-effect entities (classification 33) as the entity
// framework reads it, as bytes for Tool_EntityChunkWriter::WriteEntity: the version word, at version
// 9 the server entity's head, the record (60 bytes at versions 8 and 9, 52 at 7: no retrigger times,
// the flag word right after the time since the switch-on), then the emission volume's record. Another
// version is its word alone. Also the emission volume's record on its own (the type, the flag word,
// the shape's floats: 6 for a box, 1 for a sphere, 3 for a spheroid, none for a point or another
// type) and an orientation's compressed quaternion word.
#include <vector>

#include "Tools/Lib/Tool_EntityChunkWriter.h"

class Tool_ParticleEffectWriter
{
public:
	typedef std::vector<u8> Bytes;

	static constexpr u32 kuActive = 0x80000000u, kuIgnoreModuleLinking = 0x40000000u, kuSkyboxEffect = 0x20000000u,
						 kuWaterDistorterEffect = 0x10000000u;
	static constexpr u32 kuSpawnOnSurface = 0x80000000u, kuUseOrientation = 0x40000000u;

	struct Volume
	{
		s32 m_iType = 0; // point 0, box 1, sphere 2, spheroid 3
		u32 m_uFlags = 0;
		f32 m_afShape[6] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}; // as many as the type has
	};

	struct Effect
	{
		u32 m_uVersion = 9;
		std::vector<Tool_EntityChunkWriter::Event> m_axEvents; // version 9
		f32 m_afPosition[3] = {0.0f, 0.0f, 0.0f};
		f32 m_afQuat[4] = {0.0f, 0.0f, 0.0f, 1.0f}; // x, y, z, w: written compressed
		u32 m_uTemplateHash = 0;
		f32 m_afCollisionPosition[3] = {0.0f, 0.0f, 0.0f};
		f32 m_afCollisionDirection[3] = {0.0f, -1.0f, 0.0f};
		f32 m_fTimeSinceLastActivate = 0.0f;
		f32 m_fMinRetriggerTime = 0.0f, m_fMaxRetriggerTime = 0.0f; // versions 8 and 9
		u32 m_uFlags = kuActive;
		Volume m_xVolume;
	};

	static Bytes EffectRecord(const Effect& rxEffect);
	static Bytes VolumeRecord(const Volume& rxVolume);
	// The compressed word of a unit quaternion (x, y, z, w).
	static u32 CompressQuat(const f32 (&afQuat)[4]);
};
