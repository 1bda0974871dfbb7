/*
 * Reads one dialogue line template from a file and puts it in the dialogue store, where dialogue
 * lines find it by the hash of its name. Process takes all fields into locals first, the order of
 * the reads being the layout of the body, and makes the template only once the body has proved
 * long enough and the name is free.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Dialogue_Line_Template.h"

#include <new>

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_SoundChunk_Cursor.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Line_Template.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Storage.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_Dialogue_Line_Template, KELVO_CHUNK_DIALOGUE_LINE_TEMPLATE);

namespace
{
constexpr s32 kiLastVersion = 2;
}

// The two 16-bit words and the byte of version 2 carry nothing the game uses; they are skipped.
bool Kelvo_Chunk_Dialogue_Line_Template::Process(int iFileHandle) const
{
	Kelvo_SoundChunk_Cursor x(iFileHandle, *this, sizeof(*this), "DLLT");
	const s32 iVersion = Version;
	if (iVersion < 0 || iVersion > kiLastVersion)
		return x.Refuse("version %d is not read", iVersion);
	char acName[Kelvo_SoundChunk_Cursor::kuNameSize], acChannel[Kelvo_SoundChunk_Cursor::kuNameSize];
	x.ReadName(acName);
	x.ReadName(acChannel);
	const f32 fGain = x.ReadF32(), fInnerRange = x.ReadF32(), fOuterRange = x.ReadF32(), fMinGain = x.ReadF32();
	const bool bVoiceover = x.ReadBool(), bNoWav = x.ReadBool();
	// The && keeps version 0 from reading a byte it does not have; the switch is then false.
	const bool bNoSubtitle = iVersion >= 1 && x.ReadBool();
	x.Skip(4);
	if (iVersion >= 2)
		x.Skip(1);
	if (!x.Ok())
		return x.Refuse("its body is cut short");
	// Tested before construction, because the constructor files the template by itself. The match
	// is by hash, so a different name with an equal hash is refused too.
	if (Kelvo_Dialogue_Storage::s_xHandler.FindLineTemplate(Kelvo_GetHashID(acName)))
		return x.Refuse("a line template named \"%s\" is loaded already", acName);
	Kelvo_Dialogue_Line_Template* pxTemplate = new (std::nothrow) Kelvo_Dialogue_Line_Template(acName);
	// Looking the new object up by its own hash proves that the filing worked.
	if (!pxTemplate || Kelvo_Dialogue_Storage::s_xHandler.FindLineTemplate(pxTemplate->m_uHashID) != pxTemplate)
	{
		delete pxTemplate;
		return x.Refuse("the line template \"%s\" could not be filed", acName);
	}
	// The channel name lives only in a local buffer; the template keeps its hash.
	pxTemplate->m_uMixerHash = Kelvo_GetHashID(acChannel);
	pxTemplate->m_fGain = fGain;
	pxTemplate->m_fInnerRange = fInnerRange;
	pxTemplate->m_fOuterRange = fOuterRange;
	pxTemplate->m_fMinGain = fMinGain;
	pxTemplate->m_bVoiceover = bVoiceover;
	pxTemplate->m_bNoWavForPSP = bNoWav;
	pxTemplate->m_bNoSubtitle = bNoSubtitle;
	return true;
}
