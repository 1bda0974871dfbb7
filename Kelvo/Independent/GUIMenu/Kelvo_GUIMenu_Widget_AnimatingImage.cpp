/*
 * Plays flip-book animations cut from the widget's child images. Loading reads children, frames
 * and sequences in that order, because AddFrame accepts a frame only when a child image already
 * holds its texture. A notification picks the sequence, mode and repeat count; Update then turns
 * elapsed time into whole steps, and Step moves m_uCurrentFrame, which Render uses as a direct
 * index into m_axFrameInfo. A sequence therefore sets the speed and length of a run, not the
 * choice of frames.
 */
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Widget_AnimatingImage.h"

#include <cmath>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Element_Image.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_Message_GUIMenu_Notify.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"

namespace
{
// The least bytes of a frame (hash, empty string, eight floats) and of a sequence (rate, two counts).
constexpr u64 kuMinFrameBytes = 4 + 4 + 32, kuMinSequenceBytes = 8;
} // namespace

Kelvo_GUIMenu_Widget_AnimatingImage::Kelvo_GUIMenu_Widget_AnimatingImage()
{
	m_uType = KELVO_GUIMENU_TYPE_WIDGET_ANIMIMAGE;
}

Kelvo_GUIMenu_Widget_AnimatingImage::~Kelvo_GUIMenu_Widget_AnimatingImage()
{
	for (ANIMIMAGE_SEQUENCE& rxSequence : m_axAnimSequence)
		delete[] rxSequence.puSequenceFrameId;
}

bool Kelvo_GUIMenu_Widget_AnimatingImage::IsSequenceValid(s32 iSequence) const
{
	// The bounds come first, so the initial -1, or an index such as 200 from a notification, does
	// not reach the array.
	return iSequence >= 0 && iSequence < s32(MAX_SEQUENCES) && m_axAnimSequence[iSequence].puSequenceFrameId;
}

bool Kelvo_GUIMenu_Widget_AnimatingImage::AddToThisContainer(Kelvo_GUIMenu_Root* pxChild)
{
	if (!pxChild || pxChild->GetType() != KELVO_GUIMENU_TYPE_ELEMENT_IMAGE)
		return false;
	return Kelvo_GUIMenu_Widget_Base::AddToThisContainer(pxChild);
}

u16 Kelvo_GUIMenu_Widget_AnimatingImage::AddFrame(s32 iTexture, f32 fU0, f32 fV0, f32 fU1, f32 fV1,
												  const Kelvo_Bounding_Rectangle& rxRect)
{
	if (m_uFrameCount >= MAX_FRAMES)
		return NO_FRAME;
	const Kelvo_GUIMenu_Element_Image* pxImage = nullptr;
	for (u32 i = 0; i < m_uContainerPartsCount && !pxImage; ++i)
	{
		const auto* pxChild = dynamic_cast<const Kelvo_GUIMenu_Element_Image*>(m_ppxContainerParts[i]);
		if (pxChild && pxChild->GetTexture() == iTexture)
			pxImage = pxChild;
	}
	if (!pxImage)
		return NO_FRAME;
	ANIMIMAGE_FRAME& rxFrame = m_axFrameInfo[m_uFrameCount];
	rxFrame.uTexureID = u32(iTexture);
	rxFrame.uHashTextureName = pxImage->GetTextureNameHash();
	rxFrame.xTextureName = pxImage->GetTextureName();
	rxFrame.axUV[0] = Kelvo_GUIMenu_UV{fU0, fV0};
	rxFrame.axUV[1] = Kelvo_GUIMenu_UV{fU1, fV1};
	rxFrame.xRect = rxRect;
	return u16(m_uFrameCount++);
}

u32 Kelvo_GUIMenu_Widget_AnimatingImage::CreateSequence(u16 uMaxFrames, f32 fFPS)
{
	for (u32 i = 0; i < MAX_SEQUENCES; ++i)
	{
		ANIMIMAGE_SEQUENCE& rxSequence = m_axAnimSequence[i];
		if (rxSequence.puSequenceFrameId)
			continue;
		rxSequence.fFPS = fFPS;
		rxSequence.uMaxNumberFrames = uMaxFrames;
		rxSequence.uCurrentNumFrames = 0;
		// The pointer marks the slot as taken, so a sequence of zero frames gets an array too.
		rxSequence.puSequenceFrameId = new u32[uMaxFrames ? uMaxFrames : 1];
		for (u32 j = 0; j < uMaxFrames; ++j)
			rxSequence.puSequenceFrameId[j] = 0xFFFFFFFFu;
		return i;
	}
	return NO_SEQUENCE;
}

// Takes one off at the end of a run and tells whether it was the last: from 2 it gives false with
// 1 left, then true with 0. A count of 0 stays 0, as wrapping to 65535 would mean repeating for
// ever.
bool Kelvo_GUIMenu_Widget_AnimatingImage::UseRepeat()
{
	if (m_uCurrentRepeatCount == REPEAT_FOR_EVER)
		return false;
	if (m_uCurrentRepeatCount > 0)
		--m_uCurrentRepeatCount;
	return m_uCurrentRepeatCount == 0;
}

// Needs a valid current sequence with at least one frame, which Update checks first: with n at 0,
// n - 1 would wrap and the modulo would divide by zero.
void Kelvo_GUIMenu_Widget_AnimatingImage::Step()
{
	const u32 n = m_axAnimSequence[m_iCurrentAnimSequence].uCurrentNumFrames;
	// As an unsigned word a direction of -1 is 0xFFFFFFFF, and adding it wraps round to subtract
	// one: 3 becomes 2.
	const u32 d = u32(s32(m_iAnimDirection));
	switch (m_uAnimMode)
	{
	case MODE_ONCE:
		m_uCurrentFrame += d;
		if (m_iAnimDirection > 0 && m_uCurrentFrame >= n)
		{
			m_uCurrentFrame = n - 1;
			m_uAnimMode = MODE_STOPPED;
		}
		else if (m_uCurrentFrame == 0)
			m_uAnimMode = MODE_STOPPED;
		break;
	case MODE_LOOP:
		if (m_uCurrentRepeatCount == 0)
			break;
		m_uCurrentFrame += d;
		// A repeat is used only when the counter leaves the range. Forward with 4 frames, 3 steps
		// to 4: with repeats left 4 % 4 gives 0, otherwise the counter goes back to 3 and stays.
		if (m_uCurrentFrame >= n && UseRepeat())
		{
			m_uAnimMode = MODE_STOPPED;
			m_uCurrentFrame = m_iAnimDirection > 0 ? n - 1 : 0;
		}
		else
			m_uCurrentFrame %= n;
		break;
	case MODE_PING_PONG:
	{
		if (m_uCurrentRepeatCount == 0)
			break;
		// With 4 frames played forward from 0 the counter runs 1, 2, 3, 2, 1, 0, and the return to
		// 0 uses one repeat. A reversed run from 3 uses it on the return to 3.
		m_uCurrentFrame += u32(s32(m_iPingPongDir) * s32(m_iAnimDirection));
		bool bCycle = false;
		if (m_uCurrentFrame == n - 1)
		{
			m_iPingPongDir = s16(-m_iPingPongDir);
			bCycle = m_iAnimDirection < 0;
		}
		else if (m_uCurrentFrame == 0)
		{
			m_iPingPongDir = s16(-m_iPingPongDir);
			bCycle = m_iAnimDirection > 0;
		}
		if (bCycle && UseRepeat())
			m_uAnimMode = MODE_STOPPED;
		break;
	}
	default: break;
	}
}

void Kelvo_GUIMenu_Widget_AnimatingImage::Update(f32 fDeltaTime)
{
	Kelvo_GUIMenu_Widget_Base::Update(fDeltaTime);
	if (!(m_fFPSScale > 0.0f) || !IsSequenceValid(m_iCurrentAnimSequence))
		return;
	const ANIMIMAGE_SEQUENCE& rxSequence = m_axAnimSequence[m_iCurrentAnimSequence];
	const f32 fFrameTime = 1.0f / (rxSequence.fFPS * m_fFPSScale);
	// A sequence without frames or without a positive finite rate does not step.
	if (rxSequence.uCurrentNumFrames == 0 || !(fFrameTime > 0.0f) || !std::isfinite(fFrameTime))
		return;
	m_fTimeLapse += fDeltaTime;
	// The remainder waits for the next update: 0.25 seconds at 0.1 a frame makes two steps and
	// leaves 0.05. Time is used up while stopped as well, so a later play does not begin with a
	// burst.
	for (u32 uSteps = 0; m_fTimeLapse > fFrameTime; ++uSteps)
	{
		// Without this cap a tiny frame time could hold the loop for ever, once the subtraction is
		// too small to change the float.
		if (uSteps == MAX_STEPS_PER_UPDATE)
		{
			m_fTimeLapse = 0.0f;
			break;
		}
		m_fTimeLapse -= fFrameTime;
		Step();
	}
}

void Kelvo_GUIMenu_Widget_AnimatingImage::Render(u32)
{
	// The counter follows the sequence's length, which may exceed the frames held: with 10 ids and
	// 8 frames, counts 8 and 9 draw nothing.
	if (GetFlag(FLAG_HIDDEN) || !IsSequenceValid(m_iCurrentAnimSequence) || m_uCurrentFrame >= m_uFrameCount)
		return;
	const ANIMIMAGE_FRAME& rxFrame = m_axFrameInfo[m_uCurrentFrame];
	const Kelvo_Vector_3 xWorld = GetWorldPos();
	Kelvo_Overlay_Quad& rxQuad = Kelvo_Render::Overlay;
	rxQuad.SetRectXY(xWorld.x + rxFrame.xRect.MinX - 0.5f, xWorld.y + rxFrame.xRect.MinY - 0.5f, rxFrame.xRect.MaxX,
					 rxFrame.xRect.MaxY);
	rxQuad.Colour = Kelvo_GUIMenu_Element_Base::PackColour(*GetColour());
	rxQuad.TextureIndex = s32(rxFrame.uTexureID);
	rxQuad.TranslucencyMode = GetTranslucencyMode();
	rxQuad.m_eTextureOp = KELVO_TEXTUREOP_SINGLE_PASS;
	rxQuad.m_bGouraudShaded = false;
	rxQuad.m_bNonRotated = true;
	Kelvo_GUIMenu_Element_Image::RenderQuadWithCorners(rxFrame.axUV[0], rxFrame.axUV[1]);
}

u32 Kelvo_GUIMenu_Widget_AnimatingImage::OnInit(const Kelvo_Message_GUIMenu_Notify* pxMsg)
{
	Kelvo_GUIMenu_Widget_Base::OnInit(pxMsg);
	return 1;
}

u32 Kelvo_GUIMenu_Widget_AnimatingImage::OnDataChange(const Kelvo_Message_GUIMenu_Notify* pxMsg)
{
	if (pxMsg->uFromID == m_uHashID || pxMsg->WidgetType != m_uType)
		return 1;
	// Data 0x00030201 unpacks to sequence 1, mode 2 (loop) and 3 repeats.
	const s32 iSequence = s32(pxMsg->uData & 0xFF);
	const u16 uMode = u16((pxMsg->uData >> 8) & 0xFF);
	const u16 uRepeat = u16(pxMsg->uData >> 16);
	// The high half of the action holds the command; HandleMessage has already chosen this handler
	// by the low half.
	switch (pxMsg->uActionType >> 16)
	{
	case 1:
	case 2:
		if (!IsSequenceValid(iSequence))
			break;
		m_uAnimMode = uMode;
		m_uStoredRepeatCount = m_uCurrentRepeatCount = uRepeat;
		if (uMode == MODE_PING_PONG)
			m_iPingPongDir = 1;
		m_iCurrentAnimSequence = s16(iSequence);
		if ((pxMsg->uActionType >> 16) == 2)
		{
			m_iAnimDirection = -1;
			// With no frames the counter stays at the first.
			m_uCurrentFrame = m_uFrameCount ? m_uFrameCount - 1 : 0;
		}
		break;
	// The current sequence and frame are kept, so the image stays visible on the frame it had
	// reached.
	case 3: m_uAnimMode = MODE_STOPPED; m_uStoredRepeatCount = m_uCurrentRepeatCount = 0; break;
	default: break;
	}
	return 1;
}

bool Kelvo_GUIMenu_Widget_AnimatingImage::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream,
															   Kelvo_GUIMenu_Root* pxParent, u32 uVersion)
{
	if (!Kelvo_GUIMenu_Widget_Base::ReadFromChunkStream(rxStream, pxParent, uVersion) ||
		!ReadAllChildObjects(rxStream, this))
		return false;
	u32 uFrames = 0;
	rxStream >> uFrames;
	if (!CheckRecord(rxStream, "animating image record"))
		return false;
	// The product is taken in 64 bits: a count of 0x20000000 times 40 would be 0 in 32 bits and
	// pass the test.
	if (u64(uFrames) * kuMinFrameBytes > rxStream.GetBytesLeft())
	{
		LogRecordFault(rxStream, "animating image's frames do not fit the chunk");
		return false;
	}
	for (u32 i = 0; i < uFrames; ++i)
	{
		u32 uHash = 0;
		rxStream >> uHash;
		// The name is read only to reach the fields after it; AddFrame stores the child image's
		// own name.
		char acName[TEXTURE_NAME_BYTES];
		if (!rxStream.ReadString(acName, sizeof(acName)))
		{
			LogRecordFault(rxStream, "animating image's texture name has no end in the chunk");
			return false;
		}
		f32 afRect[4] = {}, afUV[4] = {};
		for (f32& rf : afRect)
			rxStream >> rf;
		for (f32& rf : afUV)
			rxStream >> rf;
		if (!CheckRecord(rxStream, "animating image frame"))
			return false;
		// A refused frame is skipped without ending the load; its bytes are already read, so the
		// next frame starts in the right place.
		AddFrame(Kelvo_Texture_Management::GetIndexFromHashID(uHash), afUV[0], afUV[1], afUV[2], afUV[3],
				 Kelvo_Bounding_Rectangle{afRect[0], afRect[1], afRect[2], afRect[3]});
	}
	u32 uSequences = 0;
	rxStream >> uSequences;
	if (!CheckRecord(rxStream, "animating image record"))
		return false;
	if (u64(uSequences) * kuMinSequenceBytes > rxStream.GetBytesLeft())
	{
		LogRecordFault(rxStream, "animating image's sequences do not fit the chunk");
		return false;
	}
	for (u32 i = 0; i < uSequences; ++i)
	{
		f32 fFPS = 0.0f;
		u16 uMax = 0, uIDs = 0;
		rxStream >> fFPS >> uMax >> uIDs;
		if (!CheckRecord(rxStream, "animating image sequence"))
			return false;
		if (u64(uIDs) * 4 > rxStream.GetBytesLeft())
		{
			LogRecordFault(rxStream, "animating image's frame ids do not fit the chunk");
			return false;
		}
		const u32 uSequence = CreateSequence(uMax, fFPS);
		for (u32 j = 0; j < uIDs; ++j)
		{
			u32 uID = 0;
			rxStream >> uID;
			if (uSequence == NO_SEQUENCE)
				continue;
			ANIMIMAGE_SEQUENCE& rxSequence = m_axAnimSequence[uSequence];
			// Ids beyond the maximum are read and dropped: a maximum of 4 with 6 ids keeps 4, and
			// that count is the n of Step.
			if (rxSequence.uCurrentNumFrames < rxSequence.uMaxNumberFrames)
				rxSequence.puSequenceFrameId[rxSequence.uCurrentNumFrames++] = uID;
		}
	}
	return CheckRecord(rxStream, "animating image record");
}
