#pragma once
// A node with an orientation (Euler angles, radians): cover points, lift nodes and gamescene nodes
// build on it.
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Entity/Locations/Kelvo_ServerEntity_Node.h"

class Kelvo_ServerNode_OrientedNode : public Kelvo_ServerEntity_Node
{
public:
	static constexpr u16 CLASSIFICATION = 54;

	explicit Kelvo_ServerNode_OrientedNode(u32 uGuid);

	// Its version, the node's data, then (version 0 only) the orientation.
	void ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream) override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;

	Kelvo_Euler_3 m_xOrientation{0.0f, 0.0f, 0.0f};

protected:
	static constexpr s32 kiVersion = 0;
};
