#pragma once
// A zone that non-player characters guard: a node listing guard point nodes, with a radius and,
// optionally, oriented boxes that give its shape. It hands out a random guard point that no actor
// occupies, drawn from the seeded generator.
//
// Its record: a version word, then the node's record, the guard point count and GUIDs and the radius;
// versions 1 and 2 add the advanced-volumes flag (a byte in 1, a word in 2), a volume count and the
// volumes (a box and a quaternion each). Negative counts, and counts whose rows run past the record,
// are refused.
#include "Kelvo/Independent/Core/Kelvo_OrientedVolume.h"
#include "Kelvo/Independent/Entity/Locations/Kelvo_ServerEntity_Node.h"

class Kelvo_ServerNode_GuardZone : public Kelvo_ServerEntity_Node
{
public:
	static constexpr u16 CLASSIFICATION = 57;
	static constexpr u32 kuVolumeSize = 40;

	explicit Kelvo_ServerNode_GuardZone(u32 uGuid);
	~Kelvo_ServerNode_GuardZone() override;

	void ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream) override;
	// Version 2; the volume count is 0 unless the advanced volumes are in use.
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;
	void PostLoadInitialise() override {}

	// A guard point node that exists and is not occupied, chosen at random; none when there is no such
	// node (then nothing is drawn).
	Kelvo_ServerEntity_Node* GetRandomUnoccupiedGuardPoint() const;

	s32 m_iNumGuardPoints = 0;
	u32* m_puGuardPointGuids = nullptr; // owned
	f32 m_fRadius = 5.0f;
	bool m_bUseAdvancedVolumes = false;
	s32 m_iNumVolumes = 0;
	Kelvo_OrientedVolume* m_pxVolumes = nullptr; // owned

protected:
	static constexpr s32 kiVersion = 2;

private:
	void FreeArrays();
};
