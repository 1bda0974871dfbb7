#include "Tools/Lib/Tool_CharacterFixture.h"

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Tools/Lib/Tool_AnimTableWriter.h"
#include "Tools/Lib/Tool_HierarchySamples.h"

const std::vector<Tool_CharacterFixture::Entry>& Tool_CharacterFixture::Entries()
{
	static const std::vector<Entry> s_axEntries = {
		{0, 1.0f, 0.0f, false},	 {1, 1.0f, 2.0f, false},  {16, 0.75f, 0.0f, false}, {18, 0.3f, 0.0f, false},
		{19, 0.3f, 0.45f, false}, {20, 0.3f, 0.9f, false}, {21, 0.5f, 0.0f, false},	 {22, 0.5f, 0.0f, false},
		{23, 1.0f, 0.0f, false},	 {29, 1.0f, 0.0f, false}, {30, 0.5f, 0.0f, true},	 {31, 0.5f, 0.0f, true},
		{32, 0.5f, 0.0f, true},	 {33, 0.5f, 0.0f, true},  {34, 0.6f, 0.0f, true},	 {59, 0.5f, 0.0f, true},
		{61, 0.8f, 0.0f, true},	 {62, 0.6f, 0.0f, true},  {64, 1.0f, 0.0f, false},
	};
	return s_axEntries;
}

std::string Tool_CharacterFixture::ClipName(const std::string& xSkin, u32 uEntry) { return xSkin + "_" + std::to_string(uEntry); }

Tool_HierarchyWriter::Anim Tool_CharacterFixture::Clip(const std::string& xSkin, const Entry& rxEntry)
{
	const Tool_HierarchyWriter::Skin xRig = Tool_HierarchySamples::RigSkin(xSkin);
	Tool_HierarchyWriter::Anim xClip;
	xClip.m_xName = ClipName(xSkin, rxEntry.m_uEntry);
	xClip.m_fDuration = rxEntry.m_fDuration;
	xClip.m_bMovement = true;
	const Kelvo_Quat xIdentity(0.0f, 0.0f, 0.0f, 1.0f);
	for (const Tool_HierarchyWriter::Bone& rxBone : xRig.m_axBones)
	{
		Tool_HierarchyWriter::Track xTrack;
		xTrack.m_axKeys.push_back({0.0f, xIdentity, rxBone.m_xPosition});
		xClip.m_axTracks.push_back(xTrack);
	}
	Tool_HierarchyWriter::Track xMovement;
	xMovement.m_axKeys = {{0.0f, xIdentity, Kelvo_Vector_3(0.0f, 0.0f, 0.0f)},
						  {1.0f, xIdentity, Kelvo_Vector_3(0.0f, 0.0f, rxEntry.m_fForward)}};
	xClip.m_axTracks.push_back(xMovement);
	xClip.m_fSpeed = rxEntry.m_fForward / rxEntry.m_fDuration;
	if (rxEntry.m_bHit)
	{
		const f32 fAt = kfHitTime / rxEntry.m_fDuration;
		xClip.m_axIntervals.push_back({kiHitFlag, fAt, fAt});
	}
	return xClip;
}

void Tool_CharacterFixture::Write(Tool_ChunkWriter& rxOut, const std::string& xSkin, const std::string& xTable)
{
	Tool_HierarchyWriter::WriteSkin(rxOut, Tool_HierarchySamples::RigSkin(xSkin));
	std::vector<Tool_AnimTableWriter::ActorEntry> axTable;
	for (const Entry& rxEntry : Entries())
	{
		Tool_HierarchyWriter::WriteAnim(rxOut, 14, Clip(xSkin, rxEntry));
		axTable.push_back({rxEntry.m_uEntry, Kelvo_GetHashID(ClipName(xSkin, rxEntry.m_uEntry).c_str())});
	}
	Tool_AnimTableWriter::WriteATBL(rxOut, 5, Kelvo_GetHashID(xTable.c_str()), std::nullopt, 0,
									Tool_AnimTableWriter::ActorPage(axTable));
}
