/*
 * Builds skin and clip chunks in memory and passes them to the loader, so tests get a rig whose
 * poses follow from a few angles. The constructor loads the skin first; clips made by Clip are
 * then handed to Load.
 */
#include "Tests/Support/Test_AnimationRig.h"

#include <cmath>

#include "Tools/Lib/Tool_HierarchySamples.h"

Kelvo_Quat Test_AboutY(f32 fDegrees)
{
	// The quaternion takes half the angle in radians: 90 degrees gives 0.785, so y and w are both
	// about 0.707.
	const f32 fHalf = fDegrees * 3.14159265f / 360.0f;
	return Kelvo_Quat(0.0f, std::sin(fHalf), 0.0f, std::cos(fHalf));
}

const Kelvo_Vector_3& Test_AnimationRig::RestOffset(s32 iBone)
{
	// Built once and kept, so the returned reference stays valid; iBone is not range-checked.
	static const Tool_HierarchyWriter::Skin s_xRig = Tool_HierarchySamples::RigSkin(kszSkin);
	return s_xRig.m_axBones[size_t(iBone)].m_xPosition;
}

Test_AnimationRig::Test_AnimationRig(const std::vector<f32>& afRestDegrees)
{
	Tool_HierarchyWriter::Skin xSkin = Tool_HierarchySamples::RigSkin(kszSkin);
	for (size_t b = 0; b < afRestDegrees.size(); ++b)
		xSkin.m_axBones[b].m_xQuat = Test_AboutY(afRestDegrees[b]);
	Tool_ChunkWriter xFile;
	Tool_HierarchyWriter::WriteSkin(xFile, xSkin);
	m_xLoad.Load(xFile);
}

Tool_HierarchyWriter::Anim Test_AnimationRig::Clip(const std::string& xName, const std::vector<std::vector<Test_TurnKey>>& axBones,
												   f32 fDuration)
{
	Tool_HierarchyWriter::Anim xClip;
	xClip.m_xName = xName;
	xClip.m_fDuration = fDuration;
	for (s32 b = 0; b < kiBones; ++b)
	{
		// A bone without keys still gets its empty track, which keeps track index equal to bone
		// index.
		Tool_HierarchyWriter::Track xTrack;
		if (size_t(b) < axBones.size())
			for (const Test_TurnKey& rxKey : axBones[size_t(b)])
				xTrack.m_axKeys.push_back({rxKey.m_fTime, Test_AboutY(rxKey.m_fDegrees), RestOffset(b)});
		xClip.m_axTracks.push_back(xTrack);
	}
	return xClip;
}

void Test_AnimationRig::Load(const std::vector<Tool_HierarchyWriter::Anim>& axClips, bool bCompressed)
{
	Tool_ChunkWriter xFile;
	for (const Tool_HierarchyWriter::Anim& rxClip : axClips)
	{
		if (bCompressed)
			Tool_HierarchyWriter::WriteCompressedAnim(xFile, 5, false, rxClip);
		else
			Tool_HierarchyWriter::WriteAnim(xFile, 14, rxClip);
	}
	m_xLoad.Load(xFile);
}
