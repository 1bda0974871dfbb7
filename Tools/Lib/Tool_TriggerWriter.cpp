/*
 * Builds the binary data of triggers and related entities as separate byte strings. Each builder
 * fills a writer of its own, starting with a version word that decides which later fields exist,
 * and returns the result through Body. Join then concatenates parts in argument order with no
 * separators or padding, so the caller must pass them in the order they are to be read.
 */
#include "Tools/Lib/Tool_TriggerWriter.h"

namespace
{
typedef Tool_TriggerWriter::Bytes Bytes;

// Leaves out the first 8 bytes of the writer's data and keeps the rest. Data() must hold at least
// 8 bytes, or begin() + 8 would pass the end.
Bytes Body(const Tool_ChunkWriter& rxOut)
{
	const Bytes aucFile = rxOut.Data();
	return Bytes(aucFile.begin() + 8, aucFile.end());
}
} // namespace

Bytes Tool_TriggerWriter::Join(std::initializer_list<Bytes> axParts)
{
	Bytes aucOut;
	for (const Bytes& rxPart : axParts)
		aucOut.insert(aucOut.end(), rxPart.begin(), rxPart.end());
	return aucOut;
}

Bytes Tool_TriggerWriter::ActivatableHead(s32 iVersion, bool bActive, const Events& axEvents)
{
	Tool_ChunkWriter xOut;
	// Version 1 has no head of its own; TriggerPart version 1 writes the active word instead, so
	// both calls need the same bActive and version.
	if (iVersion == 1)
		return {};
	xOut.S32(iVersion);
	if (iVersion >= 3)
		Tool_EntityChunkWriter::WriteServerHead(xOut, axEvents);
	if (iVersion >= 2)
		xOut.U32(bActive ? 1 : 0);
	return Body(xOut);
}

Bytes Tool_TriggerWriter::TriggerPart(s32 iVersion, const std::vector<u16>& ausBlocks, bool bActive)
{
	Tool_ChunkWriter xOut;
	xOut.S32(iVersion);
	// The slot count is fixed by the version, not by the list: missing blocks become 0xFFFF and
	// surplus ones are dropped. Version 3 with {7} writes 7 and then four 0xFFFF.
	const size_t uBlocks = iVersion >= 3 ? 5 : 4;
	for (size_t i = 0; i < uBlocks; ++i)
		xOut.U16(i < ausBlocks.size() ? ausBlocks[i] : 0xFFFF);
	// Brings the five 16-bit blocks from 10 bytes to 12, a multiple of four.
	if (iVersion >= 4)
		xOut.U16(0);
	if (iVersion == 1)
		xOut.U32(bActive ? 1 : 0);
	return Body(xOut);
}

Bytes Tool_TriggerWriter::LogicRecord(const Logic& rxLogic, bool bActive, const Events& axEvents)
{
	Tool_ChunkWriter xOut;
	// The same layout as ActivatableHead version 3, so no separate head should be joined in front.
	// The logic's own version follows the active word.
	xOut.S32(3);
	Tool_EntityChunkWriter::WriteServerHead(xOut, axEvents);
	xOut.U32(bActive ? 1 : 0).S32(rxLogic.m_iVersion).U32(rxLogic.m_uType).U32(u32(rxLogic.m_axInputs.size()));
	xOut.U16(rxLogic.m_usOn).U16(rxLogic.m_usOff);
	if (rxLogic.m_iVersion >= 2)
		xOut.U32(rxLogic.m_uFlags);
	for (const LogicInput& rxInput : rxLogic.m_axInputs)
		xOut.U32(rxInput.m_uHash).U32(rxInput.m_uFlags);
	// The count is written even when it is 0, and that many filler bytes follow.
	xOut.U32(rxLogic.m_uExtraBytes).Fill(rxLogic.m_uExtraBytes);
	return Body(xOut);
}

Bytes Tool_TriggerWriter::CountedPart(const Counted& rxCounted)
{
	Tool_ChunkWriter xOut;
	xOut.S32(rxCounted.m_iVersion);
	// Version 2 carries a list of blocks with their own thresholds, versions 0 and 1 a single
	// threshold. Another version gets its version word alone.
	if (rxCounted.m_iVersion == 2)
	{
		xOut.S32(rxCounted.m_iCounter).U32(u32(rxCounted.m_axBlocks.size()));
		for (const CountBlock& rxBlock : rxCounted.m_axBlocks)
			xOut.U32(rxBlock.m_uHash).S32(rxBlock.m_iThreshold).U16(rxBlock.m_usBlock).U16(rxBlock.m_usFlags);
		xOut.U32(rxCounted.m_uExtraBytes).Fill(rxCounted.m_uExtraBytes);
	}
	else if (rxCounted.m_iVersion == 0 || rxCounted.m_iVersion == 1)
	{
		xOut.S32(rxCounted.m_iThreshold);
		if (rxCounted.m_iVersion == 1)
			xOut.S32(rxCounted.m_iToGo);
	}
	return Body(xOut);
}

Bytes Tool_TriggerWriter::SplitterPart(const Splitter& rxSplitter)
{
	Tool_ChunkWriter xOut;
	const u32 uFlags = rxSplitter.m_uFlags;
	// Timers are written for all outputs or none: flags 0x4 make each output 12 bytes, while 0x104
	// or 0 leave it at 8.
	const bool bTimers = !rxSplitter.m_axOutputs.empty() && (uFlags & 0x4) && !(uFlags & 0x100);
	xOut.S32(rxSplitter.m_iVersion).U32(uFlags).U32(u32(rxSplitter.m_axOutputs.size()));
	for (const SplitterOutput& rxOutput : rxSplitter.m_axOutputs)
	{
		xOut.U16(rxOutput.m_usBlock).U16(rxOutput.m_usFlags).U32(rxOutput.m_uWeight);
		if (bTimers)
			xOut.F32(rxOutput.m_fTimer);
	}
	// These tests are cumulative, so version 5 has the delays, the next output and the extra
	// bytes, in that order.
	if (rxSplitter.m_iVersion >= 3)
		xOut.F32(rxSplitter.m_fMinDelay).F32(rxSplitter.m_fMaxDelay);
	if (rxSplitter.m_iVersion >= 4)
		xOut.U32(rxSplitter.m_uNextOutput);
	if (rxSplitter.m_iVersion >= 5)
		xOut.U32(rxSplitter.m_uExtraBytes).Fill(rxSplitter.m_uExtraBytes);
	return Body(xOut);
}

Bytes Tool_TriggerWriter::TimePart(const Time& rxTime)
{
	Tool_ChunkWriter xOut;
	xOut.S32(rxTime.m_iVersion).F32(rxTime.m_fTime);
	if (rxTime.m_iVersion >= 1)
		xOut.F32(rxTime.m_fRemaining);
	// Version 4 has a full flags word where version 3 has a single repeat byte; earlier versions
	// have neither.
	if (rxTime.m_iVersion >= 4)
		xOut.U32(rxTime.m_uFlags);
	else if (rxTime.m_iVersion == 3)
		xOut.U8(rxTime.m_ucRepeat);
	return Body(xOut);
}

Bytes Tool_TriggerWriter::TimelinePart(const Timeline& rxTimeline)
{
	Tool_ChunkWriter xOut;
	xOut.S32(rxTimeline.m_iVersion).F32(rxTimeline.m_fTimer).U32(u32(rxTimeline.m_axEntries.size()));
	for (const TimelineEntry& rxEntry : rxTimeline.m_axEntries)
		xOut.U32(rxEntry.m_uHash).F32(rxEntry.m_fTime).U16(rxEntry.m_usBlock).U16(rxEntry.m_usFlags);
	// The flags come after the entries, not beside the timer, and version 0 goes straight on to
	// the extra byte count.
	if (rxTimeline.m_iVersion >= 1)
		xOut.U32(rxTimeline.m_uFlags);
	xOut.U32(rxTimeline.m_uExtraBytes).Fill(rxTimeline.m_uExtraBytes);
	return Body(xOut);
}

Bytes Tool_TriggerWriter::ClockPart(const Clock& rxClock)
{
	Tool_ChunkWriter xOut;
	xOut.S32(rxClock.m_iVersion);
	if (rxClock.m_iVersion == 0 || rxClock.m_iVersion == 1)
	{
		// The flag byte and 3 filler bytes take up four bytes together, keeping the floats after
		// them on a multiple of four.
		xOut.S32(rxClock.m_iTriggerType).U8(rxClock.m_bIncludeHourCount ? 1 : 0).Fill(3);
		xOut.F32(rxClock.m_fRepeatDelay).F32(rxClock.m_fTimeBetweenRepeats);
		xOut.S32(rxClock.m_iHour).S32(rxClock.m_iMinute).S32(rxClock.m_iSecond);
		if (rxClock.m_iVersion == 1)
			xOut.U32(rxClock.m_uHourHand).U32(rxClock.m_uMinuteHand);
		for (u16 usBlock : rxClock.m_ausBlocks)
			xOut.U16(usBlock);
	}
	return Body(xOut);
}

Bytes Tool_TriggerWriter::ProxyRecord(const Proxy& rxProxy)
{
	Tool_ChunkWriter xOut;
	xOut.S32(rxProxy.m_iVersion);
	// Version 0 has no server head, so any events given are left out.
	if (rxProxy.m_iVersion >= 1)
		Tool_EntityChunkWriter::WriteServerHead(xOut, rxProxy.m_axEvents);
	xOut.U32(rxProxy.m_uFlags).S32(rxProxy.m_iTargetClass).U32(u32(rxProxy.m_auMembers.size()));
	for (u32 uMember : rxProxy.m_auMembers)
		xOut.U32(uMember);
	return Body(xOut);
}

Bytes Tool_TriggerWriter::TemplateRecord(const Template& rxTemplate)
{
	Tool_ChunkWriter xOut;
	xOut.S32(rxTemplate.m_iVersion).U32(rxTemplate.m_uMaster);
	// Inputs come first, then outputs, each list with its own count, so an empty list still writes
	// a 0. A signal takes 8 bytes, the last two being 0.
	for (const std::vector<Signal>* paxSignals : {&rxTemplate.m_axInputs, &rxTemplate.m_axOutputs})
	{
		xOut.S32(s32(paxSignals->size()));
		for (const Signal& rxSignal : *paxSignals)
			xOut.U32(rxSignal.m_uHash).U16(rxSignal.m_usBlock).U16(0);
	}
	xOut.U32(rxTemplate.m_uExtraBytes).Fill(rxTemplate.m_uExtraBytes);
	// Here the server head ends the record, whereas the logic and proxy records have it near the
	// start.
	if (rxTemplate.m_iVersion >= 6)
		Tool_EntityChunkWriter::WriteServerHead(xOut, rxTemplate.m_axEvents);
	return Body(xOut);
}
