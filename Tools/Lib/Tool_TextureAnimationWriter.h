#pragma once
// Writes texture-animation chunks (TXAN): the name, then each sequence's duration, flags and frames,
// with the frames' material flags from version 1; and the record of the control entity that sets an
// environment animation's sequence and speed.
#include <string>
#include <vector>

#include "Tools/Lib/Tool_ChunkWriter.h"

class Tool_TextureAnimationWriter
{
public:
	struct Frame
	{
		f32 m_fU, m_fV, m_fTime;
		u32 m_uAdded = 0, m_uRemoved = 0;
	};
	struct Sequence
	{
		f32 m_fDuration;
		u32 m_uFlags; // 0x80000000 loop, 0x40000000 interpolate, 0x20000000 random, 0x10000000 back and forth
		std::vector<Frame> m_axFrames;
	};

	// The level record of an environment texture-animation control (classification 43): version 1, an
	// empty server-entity head, the animation's name hash, the sequence and the speed.
	static std::vector<u8> ControlRecord(u32 uAnimHash, u32 uSequence, f32 fSpeed);
	static void WriteTXAN(Tool_ChunkWriter& rxOut, s32 iVersion, const std::string& xName, const std::vector<Sequence>& axSequences);
};
