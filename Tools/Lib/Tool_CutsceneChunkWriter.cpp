/*
 * Turns plain structures into cutscene chunks, each Write method opening one chunk, writing fields
 * in stream order and closing it. The record's own version gates the optional fields, so one
 * structure can give several layouts. Counts of actors, events, tracks and attachments are written
 * as given and are not compared with other chunks. AnimationChange writes nothing itself but
 * builds payload fields for WriteEvent to emit.
 */
#include "Tools/Lib/Tool_CutsceneChunkWriter.h"

#include "Tools/Lib/Tool_ChunkWriter.h"

namespace
{
typedef Tool_CutsceneChunkWriter W;

// A missing text reaches String as a null pointer while an empty one stays a pointer to an empty
// string, so the two remain distinct.
void Str(Tool_ChunkWriter& rxOut, const W::Text& rxText) { rxOut.String(rxText ? rxText->c_str() : nullptr); }

void List(Tool_ChunkWriter& rxOut, const W::NameList& rxList)
{
	// -2 asks for the derived value because -1 already means a list without pairs. Taking the last
	// pair relies on index order: indices 0 and 4 give 4.
	s64 iHighest = rxList.m_iHighest;
	if (iHighest == -2)
		iHighest = rxList.m_axPairs.empty() ? -1 : s64(rxList.m_axPairs.back().first);
	rxOut.U32(u32(rxList.m_iCount < 0 ? rxList.m_axPairs.size() : u64(rxList.m_iCount)));
	rxOut.S32(s32(iHighest));
	for (const auto& rxPair : rxList.m_axPairs)
		rxOut.U32(rxPair.first).String(rxPair.second.c_str());
}

template <class T> T At(const std::vector<T>& ax, size_t i, T xDefault) { return i < ax.size() ? ax[i] : xDefault; }
} // namespace

void Tool_CutsceneChunkWriter::WriteCutscene(Tool_ChunkWriter& rxOut, const Cutscene& rx)
{
	const s32 v = rx.m_iVersion;
	rxOut.Begin("CUTS", v).S32(rx.m_iNumberOfActors).S32(rx.m_iNumberOfEvents);
	rxOut.F32(rx.m_afPosition[0]).F32(rx.m_afPosition[1]).F32(rx.m_afPosition[2]);
	Str(rxOut, rx.m_xName);
	if (v >= 5)
		rxOut.S32(rx.m_iType);
	if (v >= 6)
		rxOut.S32(rx.m_iServerWord);
	Str(rxOut, rx.m_xDirectory);
	Str(rxOut, rx.m_xSoundTrack);
	rxOut.F32(rx.m_fEndTime);
	for (const NameList& rxList : rx.m_axLists)
		List(rxOut, rxList);
	rxOut.S32(rx.m_iFlags).U32(rx.m_uEndMessageBlock);
	// This word has an upper bound too, so version 16 leaves it out and the extra words follow the
	// end message block directly.
	if (v >= 10 && v <= 15)
		rxOut.U32(rx.m_uOldWord);
	rxOut.U32(u32(rx.m_auExtraWords.size()));
	for (u32 u : rx.m_auExtraWords)
		rxOut.U32(u);
	rxOut.F32(rx.m_fVolume);
	if (v >= 15)
		rxOut.F32(rx.m_fStartTime);
	rxOut.End();
}

void Tool_CutsceneChunkWriter::WriteActor(Tool_ChunkWriter& rxOut, const Actor& rx)
{
	const s32 v = rx.m_iVersion;
	rxOut.Begin("CTAC", v).S32(rx.m_iType).S32(rx.m_iNumberOfTracks);
	Str(rxOut, rx.m_xName);
	if (v >= 5)
		rxOut.U32(rx.m_uGuid);
	if (v >= 14)
		rxOut.U32(rx.m_uGuidToReplace);
	if (v >= 12)
		rxOut.U32(rx.m_uActorFlags);
	if (rx.m_iType == 2)
	{
		rxOut.S32(rx.m_iSkin).S32(rx.m_iAnimation).S32(rx.m_iAnimationFlags).F32(rx.m_fAnimationDelay);
		rxOut.S32(rx.m_iAttachments).U32(rx.m_uHierarchyFlags);
		if (v >= 11)
			rxOut.U32(rx.m_uTextureHash);
	}
	else if (rx.m_iType == 3)
	{
		rxOut.U32(rx.m_uShape);
		if (v >= 10)
			rxOut.U32(rx.m_uShapeFlags);
	}
	else if (rx.m_iType == 0)
	{
		if (v >= 12)
			Str(rxOut, rx.m_xTarget);
		if (v >= 13)
			rxOut.F32(rx.m_fFOV);
		if (v >= 15)
		{
			rxOut.U32(rx.m_uHandheld);
			for (f32 f : rx.m_afHandheld)
				rxOut.F32(f);
		}
	}
	rxOut.End();
}

void Tool_CutsceneChunkWriter::WriteTrack(Tool_ChunkWriter& rxOut, const Track& rx)
{
	const size_t uPoints = rx.m_axPoints.size();
	// Both point counts can be overridden apart from the points; the loops below keep to the real
	// number of points.
	rxOut.Begin("CTTR", rx.m_iVersion, rx.m_uFlags).S32(s32(rx.m_iHeaderPoints < 0 ? s64(uPoints) : rx.m_iHeaderPoints));
	// Below header version 7 no body version is stored and the header's one selects the duration
	// layout. A version 7 header with body version 6 therefore takes the old layout.
	u32 uBodyVersion = u32(rx.m_iVersion);
	if (rx.m_iVersion >= 7)
	{
		uBodyVersion = rx.m_uBodyVersion;
		rxOut.U32(uBodyVersion).U32(u32(rx.m_iBodyPoints < 0 ? s64(uPoints) : rx.m_iBodyPoints));
	}
	Str(rxOut, rx.m_xName);
	for (const auto& rxPoint : rx.m_axPoints)
		rxOut.F32(At(rxPoint, 0, 0.0f)).F32(At(rxPoint, 1, 0.0f)).F32(At(rxPoint, 2, 0.0f));
	for (size_t i = 0; i < uPoints; ++i)
		rxOut.F32(At(rx.m_afTimes, i, 0.0f));
	for (size_t i = 0; i < uPoints; ++i)
		rxOut.S32(At(rx.m_aiPointFlags, i, 0));
	// The newer layout carries its own count; the older one has none, so it needs exactly one
	// value per point: three points with one duration give that duration and two zeros.
	if (uBodyVersion >= 7)
	{
		rxOut.U32(u32(rx.m_afDurations.size()));
		for (f32 f : rx.m_afDurations)
			rxOut.F32(f);
	}
	else if (rx.m_uFlags & 1)
	{
		for (size_t i = 0; i < uPoints; ++i)
			rxOut.F32(At(rx.m_afDurations, i, 0.0f));
	}
	rxOut.U32(rx.m_uTrackFlags);
	for (size_t i = 0; i < uPoints; ++i)
	{
		// A missing orientation becomes the identity, but one given with fewer than four values is
		// filled with zeros, w included.
		const std::vector<f32> axQuat = At(rx.m_axOrientations, i, std::vector<f32>{0.0f, 0.0f, 0.0f, 1.0f});
		for (size_t c = 0; c < 4; ++c)
			rxOut.F32(At(axQuat, c, 0.0f));
	}
	rxOut.End();
}

void Tool_CutsceneChunkWriter::WriteAttachment(Tool_ChunkWriter& rxOut, const Attachment& rx)
{
	rxOut.Begin("CTAT", rx.m_iVersion).S32(rx.m_iType);
	Str(rxOut, rx.m_xMarker);
	if (rx.m_iVersion >= 1)
	{
		Str(rxOut, rx.m_xName);
		rxOut.U32(rx.m_uID).U32(rx.m_uFlags);
	}
	switch (rx.m_iType)
	{
	case 0: rxOut.S32(rx.m_iSkin).S32(rx.m_iAnimation); break;
	case 2: Str(rxOut, rx.m_xAttachedActor); break;
	case 4:
		for (f32 f : rx.m_afCorona)
			rxOut.F32(f);
		rxOut.U32(rx.m_uCoronaFlags).S32(rx.m_iTexture);
		break;
	default: rxOut.U32(rx.m_uWord); break;
	}
	rxOut.End();
}

void Tool_CutsceneChunkWriter::WriteEvent(Tool_ChunkWriter& rxOut, const Event& rx)
{
	const s32 v = rx.m_iVersion;
	rxOut.Begin("CTEV", v).S32(rx.m_iType).F32(rx.m_fTriggerTime);
	Str(rxOut, rx.m_xTarget);
	if (v >= 4)
		rxOut.S32(rx.m_iParent);
	if (v >= 8)
	{
		Str(rxOut, rx.m_xFlagActor);
		rxOut.S32(rx.m_iAnimationFlag);
	}
	if (v >= 10)
		rxOut.U32(rx.m_uEventFlags);
	if (v >= 11)
		rxOut.S32(rx.m_iEnableID);
	// This block follows the words of versions 10 and 11, so the checks must not be sorted by
	// version.
	if (v >= 9)
	{
		rxOut.U32(u32(rx.m_aucExtra.size()));
		if (!rx.m_aucExtra.empty())
			rxOut.Bytes(rx.m_aucExtra.data(), u32(rx.m_aucExtra.size()));
	}
	// Payload fields carry no kind or count in the chunk, so the caller must supply exactly what
	// the event's type and version expect.
	for (const Field& rxField : rx.m_axPayload)
	{
		switch (rxField.m_eKind)
		{
		case Field::WORD: rxOut.U32(rxField.m_uWord); break;
		case Field::FLOAT: rxOut.F32(rxField.m_fFloat); break;
		case Field::HALF: rxOut.U16(u16(rxField.m_uWord)); break;
		case Field::STRING: Str(rxOut, rxField.m_xText); break;
		}
	}
	rxOut.End();
}

std::vector<Tool_CutsceneChunkWriter::Field> Tool_CutsceneChunkWriter::AnimationChange(s32 iVersion, s32 iFlags, f32 fTween,
																				   s32 iIndex, f32 fStart, f32 fEnd,
																				   const char* szOldName, const char* szOldFile)
{
	std::vector<Field> ax{Field::S32(iFlags)};
	if (iVersion >= 5)
	{
		ax.push_back(Field::F32(fTween));
		ax.push_back(Field::S32(iIndex));
		if (iVersion >= 7)
		{
			ax.push_back(Field::F32(fStart));
			ax.push_back(Field::F32(fEnd));
		}
		return ax;
	}
	// Version 1 ends after the name, while version 4 gives flags, name, tween and file name. Each
	// old string must be non-null when used, since std::string cannot be built from a null
	// pointer.
	ax.push_back(Field::String(std::string(szOldName)));
	if (iVersion >= 2)
		ax.push_back(Field::F32(fTween));
	if (iVersion >= 3)
		ax.push_back(Field::String(std::string(szOldFile)));
	return ax;
}
