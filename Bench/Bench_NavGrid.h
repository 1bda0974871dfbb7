#pragma once
// A square 8-neighbour waypoint grid put in the navigation handler for the AI benchmarks: iSide x
// iSide waypoints 2 m apart on the ground (index z * iSide + x at (2x, 0, 2z)), radius 1.5 m, links in
// centimetres (200 straight, 282 diagonal), with the box tree over the waypoints' spheres.
#include <vector>

#include "Kelvo/Independent/Ai/Kelvo_AI_Navigation_System.h"
#include "Tools/Lib/Tool_NavigationChunkWriter.h"

constexpr f32 kfBenchNavGridSpacing = 2.0f;

inline Kelvo_Vector_3 Bench_NavGridCentre(int iWaypoint, int iSide)
{
	return Kelvo_Vector_3(kfBenchNavGridSpacing * f32(iWaypoint % iSide), 0.0f, kfBenchNavGridSpacing * f32(iWaypoint / iSide));
}

inline void Bench_BuildNavGrid(int iSide)
{
	const int n = iSide * iSide;
	std::vector<std::vector<u16>> aausLinks(static_cast<size_t>(n));
	u32 uConnections = 0;
	for (int z = 0; z < iSide; ++z)
		for (int x = 0; x < iSide; ++x)
			for (int dz = -1; dz <= 1; ++dz)
				for (int dx = -1; dx <= 1; ++dx)
					if ((dx || dz) && x + dx >= 0 && x + dx < iSide && z + dz >= 0 && z + dz < iSide)
					{
						aausLinks[size_t(z * iSide + x)].push_back(u16((z + dz) * iSide + x + dx));
						++uConnections;
					}
	auto* pxWaypoints = new Kelvo_AI_NavVertex[size_t(n)];
	auto* pxConnections = new Kelvo_AI_NavConnection[uConnections];
	std::vector<Kelvo_Vector_3> axCentres;
	std::vector<f32> afRadii(size_t(n), 1.5f);
	u32 uNext = 0;
	for (int i = 0; i < n; ++i)
	{
		Kelvo_AI_NavVertex& rx = pxWaypoints[i];
		rx.m_xPosition = Bench_NavGridCentre(i, iSide);
		rx.m_fRadius = 1.5f;
		rx.m_pxConnections = &pxConnections[uNext];
		rx.m_ucNumConnections = u8(aausLinks[size_t(i)].size());
		for (u16 usTo : aausLinks[size_t(i)])
		{
			const bool bDiagonal = (usTo % iSide) != (i % iSide) && (usTo / iSide) != (i / iSide);
			pxConnections[uNext].m_usIndex = usTo;
			pxConnections[uNext++].m_usLength = u16(bDiagonal ? 282 : 200);
		}
		axCentres.push_back(rx.m_xPosition);
	}
	Kelvo_AI_Navigation_System::s_xHandler.SetGraph(pxWaypoints, u16(n), pxConnections, uConnections,
													Tool_NavigationChunkWriter::BuildTree(axCentres, afRadii));
}
