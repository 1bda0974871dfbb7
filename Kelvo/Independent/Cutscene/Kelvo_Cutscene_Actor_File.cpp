// The CTAC records of the four actor kinds and the CTTR record of a track, in both directions (tracks
// are only read).
#include <algorithm>
#include <vector>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Cutscene.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_BE_Maths.h"
#include "Kelvo/Independent/Core/Memory/Kelvo_ResourceAllocator.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Actor_Camera.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Actor_Hierarchy.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Actor_Shape.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_ChunkReader.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_ChunkWriter.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Track.h"

namespace
{
struct ResourceScope
{
	explicit ResourceScope(KELVO_RESOURCE_TYPE eType) { Kelvo_ResourceAllocator::PushResource(eType); }
	~ResourceScope() { Kelvo_ResourceAllocator::PopResource(); }
};

// More attachment slots than any cutscene uses; the chunk reader also checks them against the file.
constexpr s32 kiMostAttachments = 4096;
// A track point's bytes in the record: position, arrival time, flags and orientation.
constexpr size_t kuTrackPointBytes = 12 + 4 + 4 + 16;
} // namespace

u32 Kelvo_Cutscene_Actor::GetChunkSize() { return 12 + Kelvo_Cutscene_StringSize(ActorName); }

bool Kelvo_Cutscene_Actor::LoadFromChunk(const Kelvo_Chunk_Actor* pxHeader, Kelvo_Cutscene_ChunkReader& rxIn)
{
	const s32 iVersion = pxHeader->Version;
	rxIn.String(ActorName);
	if (iVersion >= 5)
		m_uGuid = rxIn.U32();
	if (iVersion >= 14)
		m_uGuidToReplace = rxIn.U32();
	if (iVersion >= 12)
		m_uActorFlags = rxIn.U32();
	return rxIn.Ok();
}

void Kelvo_Cutscene_Actor::WriteRecord(Kelvo_Cutscene_ChunkWriter& rxOut) const
{
	rxOut.String(ActorName);
	rxOut.U32(m_uGuid);
	rxOut.U32(m_uGuidToReplace);
	rxOut.U32(m_uActorFlags);
}

void Kelvo_Cutscene_Actor::SaveToChunk(char*& rpcCursor) const
{
	Kelvo_Cutscene_BufferWriter xOut(rpcCursor);
	WriteRecord(xOut);
}

void Kelvo_Cutscene_Actor::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	Kelvo_Cutscene_StreamWriter xOut(rxStream);
	WriteRecord(xOut);
}

u32 Kelvo_Cutscene_Actor_Hierarchy::GetChunkSize() { return 40 + Kelvo_Cutscene_StringSize(ActorName); }

bool Kelvo_Cutscene_Actor_Hierarchy::LoadFromChunk(const Kelvo_Chunk_Actor* pxHeader, Kelvo_Cutscene_ChunkReader& rxIn)
{
	ResourceScope xScope(KELVO_RESOURCE_CUTSCENE);
	if (!Kelvo_Cutscene_Actor::LoadFromChunk(pxHeader, rxIn))
		return false;
	SkinID = rxIn.S32();
	AnimID = rxIn.S32();
	m_iAnimationFlags = rxIn.S32();
	m_fAnimationDelay = rxIn.F32();
	const s32 iAttachments = rxIn.S32();
	m_uHierarchyFlags = rxIn.U32();
	if (pxHeader->Version >= 11)
		m_uTextureHash = rxIn.U32();
	if (!rxIn.Ok() || iAttachments < 0 || iAttachments > kiMostAttachments || m_ppxAttachments)
		return false;
	m_iNumberOfAttachments = iAttachments;
	if (iAttachments > 0)
		m_ppxAttachments = new Kelvo_Cutscene_Attachment*[size_t(iAttachments)]();
	return true;
}

void Kelvo_Cutscene_Actor_Hierarchy::WriteRecord(Kelvo_Cutscene_ChunkWriter& rxOut) const
{
	Kelvo_Cutscene_Actor::WriteRecord(rxOut);
	rxOut.S32(SkinID);
	rxOut.S32(AnimID);
	rxOut.S32(m_iAnimationFlags);
	rxOut.F32(m_fAnimationDelay);
	rxOut.S32(m_iNumberOfAttachments);
	rxOut.U32(m_uHierarchyFlags);
	rxOut.U32(m_uTextureHash);
}

u32 Kelvo_Cutscene_Actor_Shape::GetChunkSize() { return 20 + Kelvo_Cutscene_StringSize(ActorName); }

bool Kelvo_Cutscene_Actor_Shape::LoadFromChunk(const Kelvo_Chunk_Actor* pxHeader, Kelvo_Cutscene_ChunkReader& rxIn)
{
	if (!Kelvo_Cutscene_Actor::LoadFromChunk(pxHeader, rxIn))
		return false;
	m_uShapeID = rxIn.U32();
	if (pxHeader->Version >= 10)
		m_uShapeFlags = rxIn.U32();
	return rxIn.Ok();
}

void Kelvo_Cutscene_Actor_Shape::WriteRecord(Kelvo_Cutscene_ChunkWriter& rxOut) const
{
	Kelvo_Cutscene_Actor::WriteRecord(rxOut);
	rxOut.U32(m_uShapeID);
	rxOut.U32(m_uShapeFlags);
}

u32 Kelvo_Cutscene_Actor_Camera::GetChunkSize()
{
	return 12 + Kelvo_Cutscene_StringSize(ActorName) + Kelvo_Cutscene_StringSize(m_xTargetName) + 32;
}

// Records older than version 12 name no target: the camera looks at the first camera target read
// before it.
bool Kelvo_Cutscene_Actor_Camera::LoadFromChunk(const Kelvo_Chunk_Actor* pxHeader, Kelvo_Cutscene_ChunkReader& rxIn)
{
	if (!Kelvo_Cutscene_Actor::LoadFromChunk(pxHeader, rxIn))
		return false;
	const s32 iVersion = pxHeader->Version;
	if (iVersion >= 12)
		rxIn.String(m_xTargetName);
	else
	{
		m_xTargetName = "Camera Target";
		for (int i = 0; Cutscene && i < Cutscene->NumberOfActors; ++i)
		{
			const Kelvo_Cutscene_Actor* pxOther = Cutscene->Actors[i];
			if (pxOther && pxOther != this && pxOther->Type == TYPE_CAMERA_TARGET)
			{
				m_xTargetName = pxOther->ActorName;
				break;
			}
		}
	}
	if (iVersion >= 13)
		m_fInitialFOV = rxIn.F32();
	if (iVersion >= 15)
	{
		m_bHandheldCamera = rxIn.Flag();
		m_fHandheldFrequency = rxIn.F32();
		m_fHandheldPitch = rxIn.F32();
		m_fHandheldRoll = rxIn.F32();
		m_fHandheldYaw = rxIn.F32();
		m_fHandheldSpeedScale = rxIn.F32();
		m_fHandheldMinScale = rxIn.F32();
	}
	m_fCurrentFOV = m_fInitialFOV;
	return rxIn.Ok();
}

void Kelvo_Cutscene_Actor_Camera::WriteRecord(Kelvo_Cutscene_ChunkWriter& rxOut) const
{
	Kelvo_Cutscene_Actor::WriteRecord(rxOut);
	rxOut.String(m_xTargetName);
	rxOut.F32(m_fInitialFOV);
	rxOut.Flag(m_bHandheldCamera);
	rxOut.F32(m_fHandheldFrequency);
	rxOut.F32(m_fHandheldPitch);
	rxOut.F32(m_fHandheldRoll);
	rxOut.F32(m_fHandheldYaw);
	rxOut.F32(m_fHandheldSpeedScale);
	rxOut.F32(m_fHandheldMinScale);
}

// Every count is checked against the bytes left before anything is allocated. A track needs a point:
// playback reads the first point's time of every track.
bool Kelvo_Cutscene_Track::LoadFromChunkBuffer(Kelvo_Cutscene_ChunkReader& rxIn, int iPointCount, int iVersion,
											   int iHeaderFlags)
{
	ResourceScope xScope(KELVO_RESOURCE_CUTSCENE);
	const int iHeaderVersion = iVersion;
	s64 iPoints = iPointCount;
	if (iHeaderVersion >= 7)
	{
		iVersion = s32(rxIn.U32());
		iPoints = rxIn.U32();
	}
	rxIn.String(TrackName);
	if (!rxIn.Ok() || iPoints < 1 || !rxIn.Fits(iPoints, kuTrackPointBytes))
		return false;
	const size_t uPoints = size_t(iPoints);
	// The arrays are read whole, each checked against the body once, straight into the track; a
	// track cut short is dropped by the caller, so they are not filled first.
	SizePoints(int(uPoints), false);
	Kelvo_Vector_3* pxPoints = Pivots.data() + (uPoints == 1 ? 0 : 1);
	if (!rxIn.Records<Kelvo_BE_Vector_3>(pxPoints, uPoints) || !rxIn.Records<Kelvo_BE<f32>>(PointArrivalTimes.data(), uPoints) ||
		!rxIn.Records<Kelvo_BE<s32>>(PointFlags.data(), uPoints))
		return false;
	if (iVersion >= 7)
	{
		const u32 uDurations = rxIn.U32();
		if (!rxIn.Fits(uDurations, 4))
			return false;
		if (uDurations > 0)
		{
			// A hold array of another length than the points is cut or padded with 0: playback reads
			// one hold per point.
			PointDurations.assign(uPoints, 0.0f);
			rxIn.Records<Kelvo_BE<f32>>(PointDurations.data(), std::min<size_t>(uDurations, uPoints));
			if (uDurations > uPoints)
				rxIn.Skip(4 * size_t(uDurations - uPoints));
		}
	}
	else if (iHeaderFlags & 1)
	{
		PointDurations.assign(uPoints, 0.0f);
		rxIn.Records<Kelvo_BE<f32>>(PointDurations.data(), uPoints);
	}
	m_uTrackFlags = rxIn.U32();
	rxIn.Records<Kelvo_BE_Quat>(m_pxPointOrientations.data(), uPoints);
	if (!rxIn.Ok())
		return false;
	CalculateLengths();
	return true;
}
