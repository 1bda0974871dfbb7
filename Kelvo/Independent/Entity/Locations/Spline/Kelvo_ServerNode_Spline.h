#pragma once
// A smooth path between two nodes: the links characters walk in scripted movement and lifts travel.
// The path is a uniform Catmull-Rom curve through track points p[1] to p[n-2] (p[0] and p[n-1] only
// shape its ends), turned by per-point quaternions q[k] at on-path point k, with cd[k] the distance
// along the path at on-path point k (cd[n-3] the length).
//
// Records of 1 to 3 points, or a negative count, are refused. An empty spline (n = 0) answers its
// node's position, the identity orientation, and 0 for distance and length.
#include "Kelvo/Independent/Core/Kelvo_Graph.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Quat.h"
#include "Kelvo/Independent/Entity/Locations/Kelvo_ServerEntity_Node.h"

class Kelvo_ServerNode_Spline : public Kelvo_ServerEntity_Node
{
public:
	static constexpr u16 CLASSIFICATION = 59;

	// m_uSplineFlags, from the most significant bit.
	static constexpr u32 kuFlagLinkDisabled = 0x80000000u;
	static constexpr u32 kuFlagShareStart = 0x40000000u;
	static constexpr u32 kuFlagShareEnd = 0x20000000u;

	static constexpr u16 MSG_ENABLE_LINK = 66;
	static constexpr u16 MSG_DISABLE_LINK = 67;

	explicit Kelvo_ServerNode_Spline(u32 uGuid);
	~Kelvo_ServerNode_Spline() override;

	// 66 enables and 67 disables the link; others go to the node.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	// Version 0: the node's data, the flags, three GUIDs, the inverse length, n and the three arrays.
	void ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream) override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;

	// cd[index]; -1 gives the length.
	f32 GetCumulativeDistance(s32 iIndex) const;
	f32 GetLength() const { return GetCumulativeDistance(-1); }
	// The point at the distance (clamped to cd[0] .. length) and, when asked for, its orientation;
	// returns the distance used.
	f32 GetPositionFromDistance(f32 fDistance, Kelvo_Vector_3& rxPosition, Kelvo_Quat* pxOrientation) const;
	// The point at the proportion (clamped to 0 .. 1) of the length, counted from 0.
	virtual void GetPositionFromProportion(f32 fProportion, Kelvo_Vector_3& rxPosition, Kelvo_Quat* pxOrientation) const;

	bool IsLinkDisabled() const { return (m_uSplineFlags & kuFlagLinkDisabled) != 0; }

	// The speed curve a new lift or gamescene spline starts with: 16 samples of 1.75 over 0 to 1,
	// clamped at 0; made under the gamescene tag.
	static constexpr u32 kuDefaultSamples = 16;
	static constexpr f32 kfDefaultSpeed = 1.75f;
	static Kelvo_Graph<f32>* NewDefaultSpeedGraph();
	// A speed curve's graph block read into a new graph; null, with the stream failed, when the block
	// does not fit the record or holds no samples (there would be nothing to look up).
	static Kelvo_Graph<f32>* ReadSpeedGraph(Kelvo_Chunk_Stream& rxStream);

	u32 m_uSplineFlags = 0;
	f32 m_fInverseTotalDistance = 0.0f;
	s32 m_iNumberOfTrackPoints = 0;
	f32* m_pfCumulativeDistances = nullptr; // n - 1
	Kelvo_Quat* m_pxTrackOrientations = nullptr; // n - 2
	Kelvo_Vector_3* m_pxTrackPoints = nullptr; // n
	u32 m_uShareEndLink = NO_GUID;
	u32 m_uSourceNode = NO_GUID;
	u32 m_uTargetNode = NO_GUID;

protected:
	static constexpr s32 kiVersion = 0;

private:
	// Steps 2 to 4 of a distance query: the section, its parameter and the point.
	void PlaceAt(f32 fDistance, Kelvo_Vector_3& rxPosition, Kelvo_Quat* pxOrientation) const;
	void FreeArrays();
};
