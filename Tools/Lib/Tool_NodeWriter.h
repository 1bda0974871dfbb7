#pragma once
// Writes the stream records of the engine's nodes as the entity framework reads them, each in any of
// its versions, as bytes for Tool_EntityChunkWriter::WriteEntity: the node (versions 0 and 1, and an
// unknown one that carries the common head and nothing more), the oriented node, the lift node, the
// spline, the lift spline, the graph block in each of its read forms, and the lift's own block.
#include <vector>

#include "Tools/Lib/Tool_EntityChunkWriter.h"

class Tool_NodeWriter
{
public:
	typedef std::vector<u8> Bytes;

	struct Node
	{
		s32 m_iVersion = 1;
		std::vector<Tool_EntityChunkWriter::Event> m_axEvents; // versions above 0
		u32 m_uFlags = 0x80040000u; // the spline count is put in from m_auSplines
		f32 m_afPosition[3] = {0.0f, 0.0f, 0.0f};
		std::vector<u32> m_auSplines;
	};
	static Bytes NodeRecord(const Node& rxNode);
	// The oriented node's version, the node's record, then (version 0) the Euler angles.
	static Bytes OrientedNodeRecord(s32 iVersion, const Node& rxNode, const f32 (&afAngles)[3]);
	// Version 0: the oriented node (version 0) and the flags; a greater version only its word.
	static Bytes LiftNodeRecord(s32 iVersion, const Node& rxNode, const f32 (&afAngles)[3], u32 uLiftNodeFlags);

	struct Spline
	{
		s32 m_iVersion = 0;
		Node m_xNode;
		u32 m_uFlags = 0;
		u32 m_uShareEndLink = 999, m_uSourceNode = 999, m_uTargetNode = 999;
		f32 m_fInverseTotalDistance = 0.0f;
		// n, written as given (so that a count that disagrees with the arrays can be written); the
		// arrays follow as they are.
		s32 m_iCount = 0;
		std::vector<f32> m_afOrientations; // x, y, z, w each
		std::vector<f32> m_afPoints;	   // x, y, z each
		std::vector<f32> m_afDistances;
	};
	// Four points on a line along x, 1 m apart from x0 - 1 (p[1] at x0), orientations identity,
	// distances 0, 1, 2.
	static Spline StraightSpline(f32 fX0, u32 uSource, u32 uTarget);
	static Bytes SplineRecord(const Spline& rxSpline);

	// A graph block: V >= 10002 (then a word, S and the samples), 10000 and 10001 (P points of 8 bytes,
	// 12 bytes more for 10001), below 10000 (V points, no version word).
	static Bytes GraphBlock(u32 uLead, const std::vector<f32>& afSamples, u32 uPoints = 0);

	struct LiftSpline
	{
		s32 m_iVersion = 1;
		Spline m_xSpline;
		u32 m_uFlags = 0;
		Bytes m_aucGraph = GraphBlock(10003, {1.75f});
		f32 m_fTotalTime = 0.0f;
		f32 m_fDurationOverride = 0.0f;		   // version 1
		std::vector<f32> m_afOldTable;		   // version 0: pairs
	};
	static Bytes LiftSplineRecord(const LiftSpline& rxLiftSpline);

	struct LiftBlock
	{
		u32 m_uVersion = 2;
		u32 m_uFlags = 0x80000000u;
		f32 m_fProgress = 0.0f;
		u32 m_uSpline = 999;
		u32 m_uGotoNode = 999; // version 1 and later
		s32 m_iProxy = 0;	   // version 2 and later
	};
	static Bytes LiftBlockRecord(const LiftBlock& rxBlock);
};
