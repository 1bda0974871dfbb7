// The interactive music kinds: the level's tracks ("music", MMUS version 5), its ambience ("ambience",
// SBSN version 5) and the meta-music trigger entity that asks for a track or a loop ("meta music
// trigger").
#include "Tools/DiscBuilder/Tool_DiscChunkKinds.h"

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Tools/DiscBuilder/Tool_DiscSource.h"
#include "Tools/Lib/Tool_AmbienceChunkWriter.h"
#include "Tools/Lib/Tool_EntityChunkWriter.h"
#include "Tools/Lib/Tool_MediaEntityWriter.h"
#include "Tools/Lib/Tool_MetaMusicChunkWriter.h"
#include "Tools/Lib/Tool_TriggerWriter.h"

namespace
{
constexpr u32 kuMetaMusicTriggerClass = 31;
constexpr size_t kuMostTracks = 64, kuMostFiles = 256, kuMostZones = 1024;
const char* const s_aszStates[13] = {"intro", "ambient outro", "tension outro", "action outro", "ambient",
									 "ambient to tension", "ambient to action", "tension", "tension to ambient",
									 "tension to action", "action", "action to ambient", "action to tension"};

s32 StateByName(const Tool_DiscValue& rxValue)
{
	const std::string xName = rxValue.String();
	for (s32 s = 0; s < 13; ++s)
		if (xName == s_aszStates[s])
			return s;
	rxValue.Fail("unknown music state \"" + xName + "\"");
	return 0;
}

// A stream's name as the engine opens it: a disc path without ".bik", '\' between folders.
std::string StreamName(const Tool_DiscValue& rxValue)
{
	std::string xName = rxValue.String();
	if (xName.empty() || xName.size() >= 120 || xName.find("..") != std::string::npos)
		rxValue.Fail("expected a stream's disc path of 1 to 119 characters");
	for (char& c : xName)
		c = c == '/' ? '\\' : c;
	return xName;
}

Kelvo_Bounding_Box ReadBox(Tool_DiscObject& rxEntry, const char* szName)
{
	Tool_DiscObject xBox = rxEntry.Field(szName).Object();
	const Kelvo_Vector_3 xMin = xBox.Vector3("min"), xMax = xBox.Vector3("max");
	xBox.Finish();
	return Kelvo_Bounding_Box(xMin.x, xMax.x, xMin.y, xMax.y, xMin.z, xMax.z);
}
} // namespace

// The level's tracks: each a name (its hash names it in play requests), its duration, the tempo of
// each loop, volume, flags, intro loop state, files and the states' runs of files with their fades.
void Tool_WriteDiscMusic(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	std::vector<Tool_MetaMusicChunkWriter::Track> axTracks;
	for (const Tool_DiscValue& rxSource : rxEntry.Array("tracks", 1, kuMostTracks))
	{
		Tool_DiscObject xTrack = rxSource.Object();
		Tool_MetaMusicChunkWriter::Track t;
		t.m_xName = Tool_DiscPlainName(xTrack.Field("name"), false);
		t.m_uNameHash = Kelvo_GetHashID(t.m_xName.c_str());
		t.m_fDuration = xTrack.F32("duration", 0.0f);
		const char* aszLoops[3] = {"ambient tempo", "tension tempo", "action tempo"};
		for (u32 i = 0; i < 3; ++i)
		{
			if (!xTrack.Has(aszLoops[i]))
				continue;
			Tool_DiscObject xTempo = xTrack.Field(aszLoops[i]).Object();
			t.m_afTempo[2 * i] = xTempo.F32("bpm");
			t.m_afTempo[2 * i + 1] = xTempo.F32("beats");
			xTempo.Finish();
		}
		t.m_fVolume = xTrack.F32("volume", 1.0f);
		t.m_uFlags = xTrack.Bool("new file after each loop", false) ? 1u << 28 : 0u;
		t.m_iIntroLoopState = xTrack.Has("intro loop") ? StateByName(xTrack.Field("intro loop")) : 4;
		for (const Tool_DiscValue& rxFile : xTrack.Array("files", 1, kuMostFiles))
		{
			Tool_DiscObject xFile = rxFile.Object();
			t.m_axFiles.push_back({StreamName(xFile.Field("stream")), xFile.F32("volume", 1.0f)});
			xFile.Finish();
		}
		for (const Tool_DiscValue& rxState : xTrack.Array("states", 0, 13))
		{
			Tool_DiscObject xState = rxState.Object();
			const s32 s = StateByName(xState.Field("state"));
			const s32 iFirst = xState.S32("first"), iCount = xState.S32("count", 1);
			if (iFirst < 0 || iCount < 0 || s64(iFirst) + iCount > s64(t.m_axFiles.size()))
				xState.Field("first").Fail("the state's files lie outside the track's");
			t.m_axStates[s] = {iFirst, iCount, xState.F32("fade in", 0.0f), xState.F32("fade out", 0.0f)};
			xState.Finish();
		}
		xTrack.Finish();
		axTracks.push_back(t);
	}
	rxEntry.Finish();
	Tool_MetaMusicChunkWriter::Write(rxOut, axTracks);
}

// The level's ambience: the default stream and the zones (each a stream, or none for silence, with
// its inner and outer boxes); flag bit 0 silences ambience while music plays.
void Tool_WriteDiscAmbience(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	Tool_AmbienceChunkWriter::Ambience x;
	if (rxEntry.Has("default"))
		x.m_xDefaultFile = StreamName(rxEntry.Field("default"));
	x.m_fDefaultVolume = rxEntry.F32("default volume", 1.0f);
	x.m_uFlags = rxEntry.Bool("stop for music", false) ? 1u : 0u;
	for (const Tool_DiscValue& rxSource : rxEntry.Array("zones", 0, kuMostZones))
	{
		Tool_DiscObject xZone = rxSource.Object();
		Tool_AmbienceChunkWriter::Zone z;
		if (xZone.Has("stream"))
			z.m_xFile = StreamName(xZone.Field("stream"));
		z.m_fVolume = xZone.F32("volume", 1.0f);
		z.m_xInner = ReadBox(xZone, "inner");
		z.m_xOuter = ReadBox(xZone, "outer");
		xZone.Finish();
		x.m_axZones.push_back(z);
	}
	rxEntry.Finish();
	Tool_AmbienceChunkWriter::Write(rxOut, x);
}

// A meta-music trigger entity (ENTI, classification 31, no client entity): its GUID, its activatable
// head ("active"), the track it plays (by name; "play") or "restart", and the loop it asks for
// ("state"). Another entity's message triggers it.
void Tool_WriteDiscMetaMusicTrigger(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	const u32 uGuid = rxEntry.U32("guid");
	const std::vector<u8> aucHead = Tool_TriggerWriter::ActivatableHead(3, rxEntry.Bool("active", true));
	u32 uTrack = 0, uFlags = rxEntry.Bool("high priority", false) ? 0x01u : 0u;
	if (rxEntry.Has("play"))
	{
		const std::string xTrack = Tool_DiscPlainName(rxEntry.Field("play"), false);
		uTrack = Kelvo_GetHashID(xTrack.c_str());
		uFlags |= 0x10;
	}
	if (rxEntry.Bool("restart", false))
		uFlags |= 0x20;
	if (rxEntry.Has("state"))
	{
		const Tool_DiscValue xState = rxEntry.Field("state");
		const s32 s = StateByName(xState);
		if (s != 4 && s != 7 && s != 10)
			xState.Fail("expected \"ambient\", \"tension\" or \"action\"");
		uFlags |= s == 4 ? 0x02u : s == 7 ? 0x04u : 0x08u;
	}
	rxEntry.Finish();
	Tool_EntityChunkWriter::WriteEntity(rxOut, uGuid, kuMetaMusicTriggerClass, Tool_EntityChunkWriter::kuFlagNoClient,
										Tool_TriggerWriter::Join({aucHead, Tool_MediaEntityWriter::MetaMusicPart(uTrack, uFlags)}));
}
