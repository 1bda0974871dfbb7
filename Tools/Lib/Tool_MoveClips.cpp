/*
 * Builds clips by taking one still, single-key track per bone and appending a last track that
 * carries the movement. That track has to come after the bones', at index iBones. Walk is a Shift
 * with a fixed displacement, while Turn rotates in place.
 */
#include "Tools/Lib/Tool_MoveClips.h"

#include <cmath>

namespace
{
Tool_HierarchyWriter::Anim StillBones(const std::string& xName, s32 iBones)
{
	Tool_HierarchyWriter::Anim xClip;
	xClip.m_xName = xName;
	// Turn relies on this length, as its last key is at 1.0; Shift replaces it.
	xClip.m_fDuration = 1.0f;
	xClip.m_bMovement = true;
	const Kelvo_Quat xIdentity(0.0f, 0.0f, 0.0f, 1.0f);
	for (s32 b = 0; b < iBones; ++b)
	{
		Tool_HierarchyWriter::Track xTrack;
		xTrack.m_axKeys.push_back({0.0f, xIdentity, Kelvo_Vector_3(0.0f, 0.0f, 0.0f)});
		xClip.m_axTracks.push_back(xTrack);
	}
	return xClip;
}
} // namespace

Tool_HierarchyWriter::Anim Tool_MoveClips::Walk(const std::string& xName, s32 iBones)
{
	return Shift(xName, iBones, Kelvo_Vector_3(0.0f, 0.0f, kfWalkDistance));
}

Tool_HierarchyWriter::Anim Tool_MoveClips::Shift(const std::string& xName, s32 iBones, const Kelvo_Vector_3& xDisplacement,
												 f32 fDuration)
{
	Tool_HierarchyWriter::Anim xClip = StillBones(xName, iBones);
	xClip.m_fDuration = fDuration;
	const Kelvo_Quat xIdentity(0.0f, 0.0f, 0.0f, 1.0f);
	Tool_HierarchyWriter::Track xMovement;
	xMovement.m_axKeys = {{0.0f, xIdentity, Kelvo_Vector_3(0.0f, 0.0f, 0.0f)}, {fDuration, xIdentity, xDisplacement}};
	xClip.m_axTracks.push_back(xMovement);
	// Average speed over the clip, 2 for Walk; fDuration must not be zero.
	xClip.m_fSpeed = xDisplacement.Magnitude() / fDuration;
	return xClip;
}

Tool_HierarchyWriter::Anim Tool_MoveClips::Turn(const std::string& xName, s32 iBones)
{
	Tool_HierarchyWriter::Anim xClip = StillBones(xName, iBones);
	// A quaternion holds the sine and cosine of half the angle: for 90 degrees, y and w are both
	// about 0.7071.
	const f32 fHalf = 0.5f * kfTurnDegrees * 3.14159265f / 180.0f;
	Tool_HierarchyWriter::Track xMovement;
	xMovement.m_axKeys = {{0.0f, Kelvo_Quat(0.0f, 0.0f, 0.0f, 1.0f), Kelvo_Vector_3(0.0f, 0.0f, 0.0f)},
						  {1.0f, Kelvo_Quat(0.0f, std::sin(fHalf), 0.0f, std::cos(fHalf)), Kelvo_Vector_3(0.0f, 0.0f, 0.0f)}};
	xClip.m_axTracks.push_back(xMovement);
	return xClip;
}
