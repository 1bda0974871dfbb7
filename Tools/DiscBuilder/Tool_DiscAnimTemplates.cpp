#include "Tools/DiscBuilder/Tool_DiscChunkKinds.h"

#include <string>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Tools/DiscBuilder/Tool_DiscSource.h"
#include "Tools/Lib/Tool_AnimTemplateChunkWriter.h"

namespace
{
// The most templates a level's table holds, and entries a template holds.
constexpr size_t MAX_TEMPLATES = 1024;
constexpr size_t MAX_ENTRIES = 256;

const char* const kaszTypes[] = {"static", "looping", "rigid", "fidget"};

u32 TemplateType(const Tool_DiscValue& rxType)
{
	const std::string xType = rxType.String();
	for (u32 u = 0; u < 4; ++u)
		if (xType == kaszTypes[u])
			return u;
	rxType.Fail("expected \"static\", \"looping\", \"rigid\" or \"fidget\"");
	return 0;
}

Tool_AnimTemplateEntry ReadEntry(const Tool_DiscValue& rxValue, u32 uType)
{
	Tool_DiscObject xEntry = rxValue.Object();
	Tool_AnimTemplateEntry x;
	x.m_uAnimHash = Kelvo_GetHashID(Tool_DiscPlainName(xEntry.Field("anim"), false).c_str());
	x.m_uFlags = (xEntry.Bool("loop", false) ? 0x80000000u : 0) | (xEntry.Bool("tween", true) ? 0x40000000u : 0) |
				 (xEntry.Bool("backwards", false) ? 0x20000000u : 0) | (xEntry.Bool("seconds", false) ? 0x10000000u : 0) |
				 (xEntry.Bool("mirror", false) ? 0x04000000u : 0);
	if (uType <= 1)
		x.m_fDuration = xEntry.F32("duration", 0.0f);
	if (uType == 0)
		x.m_uFidgetTemplateID = xEntry.U32("fidgets", 0xFFFFFFFFu);
	if (uType == 2)
	{
		if (xEntry.Has("orientation"))
		{
			const std::vector<Tool_DiscValue> axElements = xEntry.Field("orientation").Array(9, 9);
			for (size_t i = 0; i < 9; ++i)
				x.m_afOrientation[i] = axElements[i].F32();
		}
		if (xEntry.Has("position"))
			x.m_xPosition = xEntry.Vector3("position");
	}
	if (uType == 3)
	{
		x.m_fWeight = xEntry.F32("weight", 1.0f);
		if (!(x.m_fWeight >= 0.0f))
			xEntry.Field("weight").Fail("expected a weight of 0 or more");
	}
	xEntry.Finish();
	return x;
}
} // namespace

// The level's gamescene animation templates (QRAT, version 0): each template with its type, its unique
// ID, its name (none) and its entries, each playing an animation by name, tweened in (yes), looped
// (no; for a time in seconds with "seconds", else for a number of loops), backwards or mirrored (no),
// with its kind's fields; a fidget template's total weighting is the sum of its entries' weights.
void Tool_WriteDiscAnimTemplates(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	std::vector<Tool_AnimTemplate> axTemplates;
	for (const Tool_DiscValue& rxValue : rxEntry.Array("templates", 1, MAX_TEMPLATES))
	{
		Tool_DiscObject xTemplate = rxValue.Object();
		Tool_AnimTemplate x;
		x.m_uType = TemplateType(xTemplate.Field("type"));
		x.m_uUniqueID = xTemplate.U32("id");
		x.m_xName = xTemplate.Has("name") ? xTemplate.String("name") : std::string();
		for (const Tool_DiscValue& rxEntryValue : xTemplate.Array("entries", 1, MAX_ENTRIES))
		{
			x.m_axEntries.push_back(ReadEntry(rxEntryValue, x.m_uType));
			x.m_fTotalWeighting += x.m_axEntries.back().m_fWeight;
		}
		if (x.m_uType == 3)
		{
			x.m_fMaxFidgetDelay = xTemplate.F32("longest wait", 30.0f);
			x.m_fMinFidgetDelay = xTemplate.F32("shortest wait", 10.0f);
			if (!(x.m_fMinFidgetDelay >= 0.0f && x.m_fMinFidgetDelay <= x.m_fMaxFidgetDelay))
				rxValue.Fail("expected a shortest wait of 0 or more and no longer than the longest");
		}
		xTemplate.Finish();
		axTemplates.push_back(x);
	}
	rxEntry.Finish();
	Tool_AnimTemplateChunkWriter::Write(rxOut, axTemplates);
}
