/*
 * Reads one dialogue line from a file and puts it in the dialogue store. Process reads the fields
 * into locals in file order and the text into an owned buffer, and makes the line object only when
 * all of that has passed its checks. The template is looked up by hash at that moment, so its own
 * chunk has to be read before this one.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Dialogue_Line.h"

#include <memory>
#include <new>

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_SoundChunk_Cursor.h"
#include "Kelvo/Independent/Core/Kelvo_BE.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Line.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Storage.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_Dialogue_Line, KELVO_CHUNK_DIALOGUE_LINE);

namespace
{
constexpr s32 kiLastVersion = 2;
}

// The text count includes the closing zero character, which the text must end with.
bool Kelvo_Chunk_Dialogue_Line::Process(int iFileHandle) const
{
	Kelvo_SoundChunk_Cursor x(iFileHandle, *this, sizeof(*this), "DLLN");
	const s32 iVersion = Version;
	if (iVersion < 0 || iVersion > kiLastVersion)
		return x.Refuse("version %d is not read", iVersion);
	char acName[Kelvo_SoundChunk_Cursor::kuNameSize];
	x.ReadName(acName);
	// Each initialiser is finished before the next one starts, so the three reads keep the file's
	// order.
	const u32 uCharacter = x.ReadU32(), uTemplate = x.ReadU32(), uSound = x.ReadU32();
	const u32 uAnimation = iVersion >= 1 ? x.ReadU32() : 0;
	const f32 fLength = iVersion >= 2 ? x.ReadF32() : 0.0f;
	const s32 iTextCount = x.ReadS32();
	if (!x.Ok())
		return x.Refuse("its body is cut short");
	// Bounds the allocation below by the bytes really there. The doubling is done in 64 bits, as
	// 0x40000000 characters would overflow an s32.
	if (iTextCount < 0 || u64(iTextCount) * 2 > x.Remaining())
		return x.Refuse("its text count %d does not fit the body", iTextCount);
	std::unique_ptr<char16_t[]> pwcText;
	// A count of 0 leaves the text null. "Hi" has to come with a count of 3.
	if (iTextCount > 0)
	{
		pwcText.reset(new (std::nothrow) char16_t[u32(iTextCount)]);
		if (!pwcText)
			return x.Refuse("no memory for its text of %d characters", iTextCount);
		for (s32 i = 0; i < iTextCount; ++i)
			pwcText[i] = char16_t(x.ReadU16());
		if (pwcText[iTextCount - 1] != 0)
			return x.Refuse("its text does not end in a zero character");
	}
	Kelvo_Dialogue_Handler& rxStore = Kelvo_Dialogue_Storage::s_xHandler;
	if (rxStore.FindLine(Kelvo_GetHashID(acName)))
		return x.Refuse("a line named \"%s\" is loaded already", acName);
	Kelvo_Dialogue_Line* pxLine = new (std::nothrow) Kelvo_Dialogue_Line(acName);
	// The constructor files the line by itself; finding nothing or another object under its hash
	// means that this failed.
	if (!pxLine || rxStore.FindLine(pxLine->m_uHashID) != pxLine)
	{
		delete pxLine;
		return x.Refuse("the line \"%s\" could not be filed", acName);
	}
	pxLine->m_xCharacterID = uCharacter;
	pxLine->m_uSoundHash = uSound;
	pxLine->m_uAnimation = uAnimation;
	pxLine->m_fSoundLength = fLength;
	// Until this release every refusal frees the text through the unique_ptr.
	pxLine->SetText(pwcText.release());
	pxLine->m_pxTemplate = rxStore.FindLineTemplate(uTemplate);
	return true;
}
