/*
 * Runs a player's thought bubble: a chain of three bubbles that grows out of an anchor point,
 * trails after it and carries a picture in the largest. SetRender asks for it to appear or go,
 * SetState starts the timed transition, Update advances the transition and moves the chain, and
 * Render places the menu objects from the result. Render scales about the anchor that Update
 * stored, so Update comes first. The picture index and visible count are statics kept by player
 * and bound to console variables, so they are shared beyond one instance.
 */
#include "Project/Vandrels/Game/Independent/Interface/Vand_ThoughtBubble.h"

#include <cmath>

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/Core/Kelvo_PrintfToBfr.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Element_Base.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_System.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_Lookup.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"

typedef Kelvo_GUIMenu_System GUI;

// Each pair holds the first player's id and then the second's, as HashFor picks them.
const Vand_ThoughtBubble::HashPair Vand_ThoughtBubble::uTHOUGHTBUBBLES_MENU_ID = {0x40214217u, 0xBCD91C69u};
const Vand_ThoughtBubble::HashPair Vand_ThoughtBubble::uTHOUGHTBUBBLES_BUBBLE_IDS[kuNumBubbles] = {
	{0x0D914E95u, 0xB894F083u}, {0x0D914E96u, 0xB894F084u}, {0x0D914E97u, 0xB894F085u}};
// Pictures 0 and 2 have no object.
const Vand_ThoughtBubble::HashPair Vand_ThoughtBubble::uTHOUGHTBUBBLES_IMAGE_IDS[kiNumPictures] = {
	{0u, 0u},
	{0x6B95DAC5u, 0x17C2D117u},
	{0u, 0u},
	{0xFF367B0Du, 0xD8A84EFBu},
	{0x99ABB9E8u, 0x731D8DD6u},
	{0xA24A1046u, 0xF712BA18u},
	{0x50526EB2u, 0x29C442A0u},
	{0x3BC70EB7u, 0x80139F25u},
	{0xE4816F0Fu, 0x394A18E1u},
	{0xA2483FE8u, 0xF710E9BAu},
	{0x4705A46Fu, 0xF3329AC1u},
	{0x9CF48CE7u, 0xE1411D55u},
};
s32 Vand_ThoughtBubble::s_iBubbleTextureIndices[kuNumLocalPlayers] = {};
s32 Vand_ThoughtBubble::s_iBubbleCount[kuNumLocalPlayers] = {};
Kelvo_Vector_2 Vand_ThoughtBubble::s_xThoughtBubble_Image_Sizes[kiNumPictures] = {};

namespace
{
constexpr f32 kfEnablingRate = 1.5f;  // of the whole enabling a second
constexpr f32 kfDisablingRate = 0.5f; // of the whole disabling a second
constexpr f32 kfHomingStep = 0.05f;	  // seconds between the chain's one-pixel homing steps
constexpr f32 kfPictureFit = 0.8f;	  // of the picture bubble the picture fills
const Kelvo_Vector_2 kaxBubbleSizes[Vand_ThoughtBubble::kuNumBubbles] = {{10.0f, 10.0f}, {20.0f, 20.0f}, {100.0f, 100.0f}};

u32 HashFor(const Vand_ThoughtBubble::HashPair& rxPair, u32 uPlayer) { return uPlayer == 0 ? rxPair.m_uHash1 : rxPair.m_uHash2; }

// Multiplying two of these vectors gives their dot product, so this is a plain number.
f32 LengthSquared(const Kelvo_Vector_2& rx) { return rx * rx; }

// The unit vector along the difference; a zero difference gives a zero vector.
Kelvo_Vector_2 UnitOf(Kelvo_Vector_2 x)
{
	const f32 fLength = std::sqrt(LengthSquared(x));
	return fLength > 0.0f ? x * (1.0f / fLength) : Kelvo_Vector_2(0.0f, 0.0f);
}

// The page object of the id as an element with a size; null when the id is 0 or no element has it.
Kelvo_GUIMenu_Element_Base* FindElement(u32 uID)
{
	if (uID == 0)
		return nullptr;
	return dynamic_cast<Kelvo_GUIMenu_Element_Base*>(GUI::FindRootObjectByID(uID));
}

void PlaySound(u32 uHash)
{
	if (const Kelvo_Sound_Event* pxEvent = Kelvo_Sound_Event_Lookup::FindEvent_CalledByMacro(uHash, false))
		Kelvo_Sound_Event_System::PlayEvent(pxEvent, nullptr, nullptr, 1.0f);
}
} // namespace

// A game starts with no picture and no bubble shown for either player.
void Vand_ThoughtBubble::SetupStatics()
{
	for (u32 i = 0; i < kuNumLocalPlayers; ++i)
		s_iBubbleTextureIndices[i] = s_iBubbleCount[i] = 0;
	typedef Kelvo_CommandConsole C;
	C::AddVar(u"HUD.ThoughtBubble.TextureID", &s_iBubbleTextureIndices[0], 0, 24, C::REMOVE_AT_SHUTDOWN, 0);
	C::AddVar(u"HUD.ThoughtBubble.VisibleBubbles", &s_iBubbleCount[0], 0, 3, C::REMOVE_AT_SHUTDOWN, 0);
	C::AddVar(u"HUD.ThoughtBubble.TextureIDPlayer2", &s_iBubbleTextureIndices[1], 0, 24, C::REMOVE_AT_SHUTDOWN, 0);
	C::AddVar(u"HUD.ThoughtBubble.VisibleBubblesPlayer2", &s_iBubbleCount[1], 0, 3, C::REMOVE_AT_SHUTDOWN, 0);
}

// A missing player counts as the first; an owner other than the first local player's counts as the
// second.
u32 Vand_ThoughtBubble::PlayerIndex(const Vand_ClientEntity_Player* pxPlayer)
{
	return !pxPlayer || pxPlayer->m_uOwnerGUID == kuFirstLocalPlayerGuid ? 0 : 1;
}

Vand_ThoughtBubble::Vand_ThoughtBubble()
{
	// The chain belongs to this object and is released in the destructor.
	m_pxBubbleChain = new Vand_Bubble[kuNumBubbles];
	for (u32 i = 0; i < kuNumBubbles; ++i)
	{
		Vand_Bubble& rxBubble = m_pxBubbleChain[i];
		rxBubble.m_xSize = kaxBubbleSizes[i];
		rxBubble.m_xPosition = rxBubble.m_xTransitionSize = Kelvo_Vector_2(0.0f, 0.0f);
		rxBubble.m_bRender = true;
		// Each bubble rests up and to the right of the previous one: screen y grows downwards.
		const Kelvo_Vector_2 xPrevious = i > 0 ? kaxBubbleSizes[i - 1] : Kelvo_Vector_2(0.0f, 0.0f);
		// The previous bubble's size sets the offset, and its length becomes the leash. The first
		// has none; the second gets (5, -15), about 15.8 long, and the third (10, -30), about 31.6
		// long.
		rxBubble.m_xHomeOffset = Kelvo_Vector_2(0.5f * xPrevious.x, -1.5f * xPrevious.y);
		rxBubble.m_fHomeOffsetLength = std::sqrt(LengthSquared(rxBubble.m_xHomeOffset));
	}
	for (s32& riCount : s_iBubbleCount)
		riCount = 0;

	char acFile[256];
	Kelvo_PrintfToBfr(acFile, "%s", sizeof(acFile), true, "GUIMenu\\tbubbles.guiBE");
	// Loaded before the pages are opened and before the picture sizes are read below.
	Kelvo_ChunkLoading_System::LoadKelvoFile(acFile, nullptr);
	GUI::OpenMenuPage(uTHOUGHTBUBBLES_MENU_ID.m_uHash1, false, true);
	GUI::OpenMenuPage(uTHOUGHTBUBBLES_MENU_ID.m_uHash2, false, true);

	// Both players' pictures are fitted by the first page's sizes.
	for (s32 i = 0; i < kiNumPictures; ++i)
	{
		// The sizes are read once, up front, because Render resizes these same objects; measuring
		// them later would give sizes that were already shrunk.
		const Kelvo_GUIMenu_Element_Base* pxPicture = FindElement(uTHOUGHTBUBBLES_IMAGE_IDS[i].m_uHash1);
		s_xThoughtBubble_Image_Sizes[i] = pxPicture ? Kelvo_Vector_2(pxPicture->GetDims().width, pxPicture->GetDims().height)
												   : Kelvo_Vector_2(0.0f, 0.0f);
	}
}

Vand_ThoughtBubble::~Vand_ThoughtBubble()
{
	delete[] m_pxBubbleChain;
	m_pxBubbleChain = nullptr;
}

// May be called repeatedly with the same wish. Showing acts only from the disabled state, so a
// bubble on its way out finishes going first; hiding also interrupts one that is still growing.
void Vand_ThoughtBubble::SetRender(bool bRender, const Vand_ClientEntity_Player* pxPlayer)
{
	if (bRender)
	{
		if (m_eState == VAND_THOUGHTBUBBLE_DISABLED)
			SetState(VAND_THOUGHTBUBBLE_ENABLING, pxPlayer);
	}
	else if (m_eState != VAND_THOUGHTBUBBLE_DISABLED)
		SetState(VAND_THOUGHTBUBBLE_DISABLING, pxPlayer);
}

void Vand_ThoughtBubble::SetState(Vand_ThoughtBubble_State eState, const Vand_ClientEntity_Player* pxPlayer)
{
	// Without this, a repeated request would restart the timer and the sound.
	if (eState == m_eState)
		return;
	m_eState = eState;
	switch (eState)
	{
	case VAND_THOUGHTBUBBLE_ENABLED:
		break;
	case VAND_THOUGHTBUBBLE_DISABLED:
		s_iBubbleCount[PlayerIndex(pxPlayer)] = 0;
		break;
	case VAND_THOUGHTBUBBLE_ENABLING:
		for (u32 i = 0; i < kuNumBubbles; ++i)
		{
			// The render flags are set again because an earlier disabling cleared them.
			m_pxBubbleChain[i].m_xPosition = m_pxBubbleChain[i].m_xTransitionSize = Kelvo_Vector_2(0.0f, 0.0f);
			m_pxBubbleChain[i].m_bRender = true;
		}
		s_iBubbleCount[PlayerIndex(pxPlayer)] = 0;
		m_TransitionTimer = 0.0f;
		PlaySound(kuEnablingSound);
		break;
	case VAND_THOUGHTBUBBLE_DISABLING:
		// The transition sizes stay as enabling left them, and Render draws the bubbles at those
		// sizes while they go.
		m_TransitionTimer = 0.0f;
		PlaySound(kuDisablingSound);
		break;
	}
}

void Vand_ThoughtBubble::SetDistanceScale(f32 fDistance)
{
	// Full size up to a distance of 10, then shrinking: 20 gives 0.5. A distance of zero or less
	// keeps the previous scale, which also avoids dividing by zero.
	if (fDistance > 0.0f)
		m_fDistanceScale = 10.0f / fDistance;
	m_fDistanceScale = m_fDistanceScale > 1.0f ? 1.0f : (m_fDistanceScale < 0.0f ? 0.0f : m_fDistanceScale);
}

void Vand_ThoughtBubble::Update(Kelvo_Vector_2 xAnchor, const Vand_ClientEntity_Player* pxPlayer)
{
	m_xPosition = xAnchor;
	// The state is tested again after each transition rather than through an else, so a bubble
	// that has just become enabled is still moved in the same call.
	if (m_eState == VAND_THOUGHTBUBBLE_ENABLING)
	{
		m_TransitionTimer += Kelvo_Timers::s_fGameTime;
		// Growth lasts about 0.67 seconds: at 0.4 seconds the progress is 0.6 and the largest
		// bubble measures 60.
		const f32 fProgress = kfEnablingRate * m_TransitionTimer;
		if (fProgress <= 1.0f)
		{
			for (u32 i = 0; i < kuNumBubbles; ++i)
				m_pxBubbleChain[i].m_xTransitionSize = m_pxBubbleChain[i].m_xSize * fProgress;
			UpdateBubblePositions(xAnchor);
		}
		else
			SetState(VAND_THOUGHTBUBBLE_ENABLED, pxPlayer);
	}
	if (m_eState == VAND_THOUGHTBUBBLE_DISABLING)
	{
		m_TransitionTimer += Kelvo_Timers::s_fGameTime;
		// Going takes 2 seconds, with the first two bubbles vanishing at about 0.67 and 1.33
		// seconds and the last at the end.
		const f32 fProgress = kfDisablingRate * m_TransitionTimer;
		if (fProgress <= 1.0f)
		{
			// The bubbles go one by one, the smallest first.
			for (u32 i = 0; i < kuNumBubbles; ++i)
				if (fProgress >= f32(i + 1) / f32(kuNumBubbles))
					m_pxBubbleChain[i].m_bRender = false;
			UpdateBubblePositions(xAnchor);
		}
		else
		{
			s_iBubbleCount[PlayerIndex(pxPlayer)] = 0;
			SetState(VAND_THOUGHTBUBBLE_DISABLED, pxPlayer);
		}
	}
	if (m_eState == VAND_THOUGHTBUBBLE_ENABLED)
		UpdateBubblePositions(xAnchor);
}

// The first bubble sits on the anchor; each next one is held within its leash of the previous, kept
// above it, and drawn one pixel at a time towards its rest place, so the chain wobbles after the anchor.
void Vand_ThoughtBubble::UpdateBubblePositions(Kelvo_Vector_2 xAnchor)
{
	m_pxBubbleChain[0].m_xPosition = xAnchor;
	for (u32 i = 1; i < kuNumBubbles; ++i)
	{
		const Vand_Bubble& rxPrevious = m_pxBubbleChain[i - 1];
		Vand_Bubble& rxBubble = m_pxBubbleChain[i];
		const Kelvo_Vector_2 xToPrevious = rxPrevious.m_xPosition - rxBubble.m_xPosition;
		// A bubble beyond its leash is pulled straight towards the previous one: the second
		// bubble, if 40 away, ends up about 15.8 away on the same line.
		if (LengthSquared(xToPrevious) > rxBubble.m_fHomeOffsetLength * rxBubble.m_fHomeOffsetLength)
			rxBubble.m_xPosition = rxPrevious.m_xPosition - UnitOf(xToPrevious) * rxBubble.m_fHomeOffsetLength;
		// Positions are lower-left corners, so this is the previous bubble's upper edge at full
		// size. With that bubble at y 300 and 20 high, this one may not lie below 280.
		const f32 fAbove = rxPrevious.m_xPosition.y - rxPrevious.m_xSize.y;
		if (rxBubble.m_xPosition.y > fAbove)
			rxBubble.m_xPosition.y = fAbove;
		// The following bubbles share this timer, which gains the game time once for each of them
		// and restarts when either takes a step.
		m_UpdateTimer += Kelvo_Timers::s_fGameTime;
		const Kelvo_Vector_2 xToHome = rxPrevious.m_xPosition + rxBubble.m_xHomeOffset - rxBubble.m_xPosition;
		// Within one pixel of the rest place no step is taken, since a whole-pixel step would
		// overshoot and make the bubble jitter.
		if (m_UpdateTimer >= kfHomingStep && LengthSquared(xToHome) > 1.0f)
		{
			rxBubble.m_xPosition += UnitOf(xToHome);
			m_UpdateTimer = 0.0f;
		}
	}
}

void Vand_ThoughtBubble::Render(const Vand_ClientEntity_Player* pxPlayer) const
{
	const u32 uPlayer = PlayerIndex(pxPlayer);
	// Cleared before the early return, so a disabled bubble reports none visible.
	s_iBubbleCount[uPlayer] = 0;
	if (m_eState == VAND_THOUGHTBUBBLE_DISABLED)
		return;
	// Positions scale about the anchor with the camera distance; a bubble's object is placed by its
	// top-left corner, the bubble by its lower-left.
	const auto ScaledPosition = [this](const Vand_Bubble& rx)
	{ return m_xPosition + (rx.m_xPosition - m_xPosition) * m_fDistanceScale; };
	// An enabled bubble uses its full size, because the transition size stops at the last step
	// before growth ended.
	const auto ScaledSize = [this](const Vand_Bubble& rx)
	{ return (m_eState == VAND_THOUGHTBUBBLE_ENABLED ? rx.m_xSize : rx.m_xTransitionSize) * m_fDistanceScale; };
	for (u32 i = 0; i < kuNumBubbles; ++i)
	{
		const Vand_Bubble& rxBubble = m_pxBubbleChain[i];
		if (!rxBubble.m_bRender)
			continue;
		++s_iBubbleCount[uPlayer];
		const Kelvo_Vector_2 xPosition = ScaledPosition(rxBubble);
		const Kelvo_Vector_2 xSize = ScaledSize(rxBubble);
		if (Kelvo_GUIMenu_Element_Base* pxObject = FindElement(HashFor(uTHOUGHTBUBBLES_BUBBLE_IDS[i], uPlayer)))
		{
			// Moves from the lower-left corner to the upper-left: y 300 with a height of 100
			// places the object at 200.
			pxObject->SetLocalPos(xPosition.x, xPosition.y - xSize.y, 0.0f);
			pxObject->SetDims(xSize.x, xSize.y);
		}
	}

	const Vand_Bubble& rxLargest = m_pxBubbleChain[kuNumBubbles - 1];
	const s32 iPicture = s_iBubbleTextureIndices[uPlayer];
	// The index is checked here because the console variables accept values up to 24 and
	// SetBubbleTextureIndex stores whatever it is given.
	if (!rxLargest.m_bRender || iPicture < 0 || iPicture >= kiNumPictures)
		return;
	Kelvo_GUIMenu_Element_Base* pxPicture = FindElement(HashFor(uTHOUGHTBUBBLES_IMAGE_IDS[iPicture], uPlayer));
	if (!pxPicture)
		return;
	const Kelvo_Vector_2 xPosition = ScaledPosition(rxLargest);
	const Kelvo_Vector_2 xBubble = ScaledSize(rxLargest);
	// Fitted into the bubble keeping its proportions, then shrunk to leave a margin, and centred.
	f32 fWidth = s_xThoughtBubble_Image_Sizes[iPicture].x, fHeight = s_xThoughtBubble_Image_Sizes[iPicture].y;
	// Only shrinks, and the height test works on the height the width test left. In a bubble of
	// 100 by 100, a picture of 200 by 100 becomes 100 by 50, and 80 by 40 after the margin.
	if (fWidth > xBubble.x)
	{
		fHeight *= xBubble.x / fWidth;
		fWidth = xBubble.x;
	}
	if (fHeight > xBubble.y)
	{
		fWidth *= xBubble.y / fHeight;
		fHeight = xBubble.y;
	}
	fWidth *= kfPictureFit;
	fHeight *= kfPictureFit;
	pxPicture->SetDims(fWidth, fHeight);
	// For that picture the left edge lies 10 in from the bubble's, and the top is at y - 30 - 40,
	// which leaves 30 free above and below.
	pxPicture->SetLocalPos(xPosition.x + 0.5f * (xBubble.x - fWidth), xPosition.y - 0.5f * (xBubble.y - fHeight) - fHeight,
						   0.0f);
}

// Takes the owner's id rather than the player, and sorts it by the same rule as PlayerIndex.
s32 Vand_ThoughtBubble::GetBubbleTextureIndex(u32 uOwnerGuid) const
{
	return s_iBubbleTextureIndices[uOwnerGuid == kuFirstLocalPlayerGuid ? 0 : 1];
}

void Vand_ThoughtBubble::SetBubbleTextureIndex(s32 iIndex, const Vand_ClientEntity_Player* pxPlayer)
{
	s_iBubbleTextureIndices[PlayerIndex(pxPlayer)] = iIndex;
}
