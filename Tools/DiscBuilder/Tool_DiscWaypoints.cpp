#include "Tools/DiscBuilder/Tool_DiscChunkKinds.h"

#include <string>
#include <vector>

#include "Tools/DiscBuilder/Tool_DiscSource.h"
#include "Tools/Lib/Tool_NavigationChunkWriter.h"

namespace
{
// The most waypoints a graph holds: indices are 16-bit and 0xFFFF means none.
constexpr size_t MAX_WAYPOINTS = 0xFFFF;
// A waypoint's links are counted in a byte.
constexpr size_t MAX_LINKS = 0xFF;
} // namespace

// The level's waypoint graph (NAV1, version 13): each waypoint with its position, its radius (1 m),
// its zone (0), its flags (0), its links (the indices of the waypoints they lead to) and, where given,
// the links' flags in the same order; a link's length is the distance between the two centres.
// No cover points.
void Tool_WriteDiscWaypoints(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	std::vector<Tool_NavWaypoint> axWaypoints;
	std::vector<std::vector<Tool_DiscValue>> aaxLinks;
	std::vector<std::vector<Tool_DiscValue>> aaxLinkFlags;
	for (const Tool_DiscValue& rxValue : rxEntry.Array("waypoints", 1, MAX_WAYPOINTS))
	{
		Tool_DiscObject xWaypoint = rxValue.Object();
		Tool_NavWaypoint x;
		x.m_xPosition = xWaypoint.Vector3("position");
		x.m_fRadius = xWaypoint.F32("radius", 1.0f);
		if (!(x.m_fRadius > 0.0f))
			rxValue.Fail("expected a radius above 0");
		// Zone 251 is the searches' "any zone": no waypoint is in it.
		x.m_ucZone = u8(xWaypoint.Has("zone") ? xWaypoint.Field("zone").Integer(0, 250) : 0);
		x.m_usFlags = xWaypoint.U16("flags", 0);
		aaxLinks.push_back(xWaypoint.Has("links") ? xWaypoint.Field("links").Array(0, MAX_LINKS) : std::vector<Tool_DiscValue>{});
		if (xWaypoint.Has("link flags"))
		{
			const Tool_DiscValue xFlags = xWaypoint.Field("link flags");
			aaxLinkFlags.push_back(xFlags.Array(aaxLinks.back().size(), aaxLinks.back().size()));
		}
		else
			aaxLinkFlags.emplace_back();
		xWaypoint.Finish();
		axWaypoints.push_back(x);
	}
	rxEntry.Finish();
	for (size_t i = 0; i < axWaypoints.size(); ++i)
		for (size_t j = 0; j < aaxLinks[i].size(); ++j)
		{
			const Tool_DiscValue& rxLink = aaxLinks[i][j];
			Tool_NavLink xLink;
			xLink.m_usTo = rxLink.U16();
			xLink.m_usFlags = j < aaxLinkFlags[i].size() ? aaxLinkFlags[i][j].U16() : 0;
			if (xLink.m_usTo >= axWaypoints.size() || xLink.m_usTo == i)
				rxLink.Fail("expected the index of another waypoint, below " + std::to_string(axWaypoints.size()));
			xLink.m_fLength = (axWaypoints[xLink.m_usTo].m_xPosition - axWaypoints[i].m_xPosition).Magnitude();
			axWaypoints[i].m_axLinks.push_back(xLink);
		}
	Tool_NavigationChunkWriter::Write(rxOut, axWaypoints);
}
