#pragma once
// The register file of the span evaluator's program while it is built (ours): which array holds each
// channel of PREV, REG0, REG1 and REG2 after each stage, and the half-stages that write them.
//
// A channel starts as a constant array (its GXSetTevColor value). A half-stage that computes writes
// an array of the pool: in place where the channel already owns one that nothing else reads, else a
// fresh one (an array still read by another channel, a constant, or a colour that the same stage's
// alpha compare must see as it was). Each channel of a half is folded where its inputs allow: a
// result that is the same for every pixel names a constant array, and a result that is one input
// unchanged (d passed on, or the one of a and b that a whole c selects) names that input's array,
// shared and counted, so that such channels cost no loop at all; the half's loop computes only the
// channels left. Arrays freed by a stage return to the pool after it.
#include "Host/GX/Host_GXTevFastProgram.h"

class Host_GXTevRegisters
{
public:
	// Starts a build: the start values, and the constant arrays kept from earlier builds while the
	// table has room.
	void Start();
	// Resolves stage uStage's halves into rxFast (its sampling already decided: m_bSample,
	// m_uTexChannels); iRas is its rasterised channel (Host_GXTevRasChannel). bSampleStays
	// (bBumpStays): no later stage writes the sample arrays (the bump alpha) again, so that the
	// stage's own stay as they are to the span's end and may be passed on without a copy.
	void BuildStage(u32 uStage, s32 iRas, bool bSampleStays, bool bBumpStays, Host_GXTevFastStage& rxFast);
	// The array holding a channel now.
	const s16* Channel(u32 uReg, u32 uChannel) const { return m_aaxSlot[uReg][uChannel].m_ps; }

	// The texel channels (bit k: channel k of the sample) a stage reads through its swap table.
	static u32 TexChannels(u32 uStage);
	// An array of the span holding one value.
	static const s16* Const(s32 iValue);
	// Counts the times the constant arrays started over (Start): a program built before the last
	// time may name arrays that now hold other values.
	static u32 ConstStarts();

private:
	struct Source
	{
		const s16* m_ps;
		s32 m_iPool;	 // -1: not a pool array
		bool m_bByte;	 // the values lie in 0..255
		bool m_bVolatile; // rewritten by a later stage (sample, bump alpha): cannot be shared
		bool m_bConst = false; // every value is m_iValue
		s32 m_iValue = 0;
		bool m_bRas = false; // a rasterised colour channel
	};
	// What becomes of one channel of a half.
	struct Fold
	{
		u32 m_uKind; // FOLD_COMPUTE, FOLD_CONSTANT (m_iValue), FOLD_SHARE (m_xSource) or FOLD_COPY (m_xSource)
		s32 m_iValue;
		Source m_xSource;
	};
	struct StageSources;

	Source ColourArg(const StageSources& rxSources, u32 uArg, u32 uChannel) const;
	Source AlphaArg(const StageSources& rxSources, u32 uArg) const;
	StageSources Sources(u32 uStage, s32 iRas, bool bSampleStays, bool bBumpStays, const Host_GXTevFastStage& rxFast) const;
	static Source ConstSource(s32 iValue);
	static Fold FoldLerp(const Host_GXTevHalf& rxHalf, const Source* const* apxIn);
	static Fold FoldCompare(const Host_GXTevHalf& rxHalf, const Source* const* apxIn);
	static Fold PassD(const Host_GXTevHalf& rxHalf, const Source& rxD);
	void BuildHalf(const Host_GXTevHalf& rxHalf, const Source (*axIn)[3], u32 uChannels, bool bFresh, Host_GXTevFastHalf& rxFast);
	s16* Writable(u32 uReg, u32 uChannel, bool bFresh, bool bByte);
	void Share(u32 uReg, u32 uChannel, const Source& rxSource);
	void Release(u32 uReg, u32 uChannel);
	void EndStage();

	Source m_aaxSlot[GX_MAX_TEVREG][4];
	u8 m_aucRefs[HOST_GX_TEV_POOL];
	s32 m_aiRelease[8]; // pool arrays whose reference ends with the stage
	u32 m_uNumRelease;
};
