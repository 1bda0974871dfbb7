#pragma once
// A blueprint: a named parameter set describing a kind of game object, read from a BLUE chunk. It
// may inherit from a parent blueprint of the same blueprint type: a parameter it lacks comes from the
// parent, and a parameter of its own may scale, offset or replace the parent's value instead of
// standing alone. A parent whose chain leads back to the blueprint is refused, so that a lookup never
// goes round for ever.
#include "Kelvo/Independent/Blueprint/Kelvo_Parameter.h"

class Kelvo_Blueprint
{
public:
	Kelvo_Blueprint() = default;
	~Kelvo_Blueprint() { delete[] m_pxParameters; }
	Kelvo_Blueprint(const Kelvo_Blueprint&) = delete;
	Kelvo_Blueprint& operator=(const Kelvo_Blueprint&) = delete;

	// The value of a parameter by name hash, copied into rxOut (a string with a text of its own);
	// false when neither this blueprint nor its parents yield one.
	bool GetParameterValue(unsigned int uHash, Kelvo_Value& rxOut) const;
	// A number parameter (a float, or an int taken as a float); false, rfOut unchanged, for none or
	// another kind.
	bool GetFloatParameter(unsigned int uHash, f32& rfOut) const;
	// The parent of m_uParentHashID among the blueprints of the type (none when 0, not found, or when
	// its chain leads back here: that is refused with a line in the load log).
	void EstablishLinkage(unsigned int uTypeHash);

	// The blueprint record; false when the stream does not hold it whole.
	bool ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream);
	static bool ReadParameterFromStream(int iVersion, Kelvo_Chunk_Stream& rxStream, Kelvo_Parameter& rxParameter);

	u32 m_uHashID = 0;
	u32 m_uParentHashID = 0;
	Kelvo_Blueprint* m_pxParent = nullptr;
	Kelvo_Parameter* m_pxParameters = nullptr;
	s32 m_iNumParameters = 0;

private:
	const Kelvo_Parameter* FindParameter(unsigned int uHash) const;
};
