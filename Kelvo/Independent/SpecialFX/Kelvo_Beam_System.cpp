/*
 * Runs a beam from creation to removal and leaves the drawing to the platform functions.
 * CreateBeam takes the first pointer past the live ones, Update ages the beams and hands the spent
 * ones to RemoveAt, and HandleMessage feeds CreateBeam from a network payload. They share the
 * pointer table and the live count. A record is reused once its beam is gone, so code that keeps a
 * beam across updates should hold its identifier and look it up again.
 */
#include "Kelvo/Independent/SpecialFX/Kelvo_Beam_System.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_RGBA.h"
#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Kelvo/Independent/Rendering/Kelvo_TiledTextureManagement.h"

Kelvo_Beam Kelvo_Beam_System::s_axBeams[kuMaxBeams];
Kelvo_Beam* Kelvo_Beam_System::s_apxBeamPtrs[kuMaxBeams];
u32 Kelvo_Beam_System::s_uNumActiveBeams = 0;
u32 Kelvo_Beam_System::s_uNextBeamID = 1;
s32 Kelvo_Beam_System::s_iTiledTextureTextureID = -1;
Kelvo_Beam_Template Kelvo_Beam_System::s_axMessageTemplates[kuMaxBeams];

namespace
{
// The square of 0.001, compared with a squared distance so that no root is needed; it keeps
// SetPositions from normalising a span of almost no length.
constexpr f32 kfMinimumSeparationSquared = 0.000001f;
const char* const kszBeamTextureFile = "graphics\\beams.klvBE";

// The pool is usable before start-up: the pointer table in pool order, no beam live.
struct PoolBuilder
{
	// Runs during static initialisation, after the two arrays because they are defined earlier in
	// the same file. Without it a CreateBeam before Initialise would follow a null pointer.
	PoolBuilder()
	{
		for (u32 i = 0; i < Kelvo_Beam_System::kuMaxBeams; ++i)
			Kelvo_Beam_System::s_apxBeamPtrs[i] = &Kelvo_Beam_System::s_axBeams[i];
	}
} s_xPoolBuilder;
} // namespace

void Kelvo_Beam::SetPositions(const Kelvo_Vector_3& xNear, const Kelvo_Vector_3& xFar)
{
	m_xNearPosition = xNear;
	// Normalise makes the direction unit length in place and returns the length it had: from
	// (0,0,0) to (0,0,5) the direction becomes (0,0,1) and the length 5.
	m_xDirection = xFar - xNear;
	m_fLength = m_xDirection.Normalise();
}

void Kelvo_Beam::CalcCurRadii(f32& rfNear, f32& rfFar) const
{
	// Life runs down, so the blend starts from the end radius: initial 0.2, end 0.6 and life 0.25
	// give 0.6 + 0.25 * -0.4 = 0.5, before each end's own scale.
	const f32 r = m_pxTemplate->fEndRadius + m_fLifeTime * (m_pxTemplate->fInitialRadius - m_pxTemplate->fEndRadius);
	rfNear = r * m_fNearRadiusScale;
	rfFar = r * m_fFarRadiusScale;
}

void Kelvo_Beam::CalcCurColours(Kelvo_RGBA& rxNear, Kelvo_RGBA& rxFar) const
{
	// The same blend as the radius, channel by channel; the beam's own scale touches alpha alone.
	auto Blend = [&](const Kelvo_Beam_Colour& rxInitial, const Kelvo_Beam_Colour& rxEnd, f32 fAlphaScale) {
		f32 af[4];
		for (u32 c = 0; c < 4; ++c)
			af[c] = rxEnd.m_afChannels[c] + m_fLifeTime * (rxInitial.m_afChannels[c] - rxEnd.m_afChannels[c]);
		return Kelvo_RGBA(af[0], af[1], af[2], af[3] * fAlphaScale);
	};
	rxNear = Blend(m_pxTemplate->xInitialNearColour, m_pxTemplate->xEndNearColour, m_fNearAlphaScale);
	rxFar = Blend(m_pxTemplate->xInitialFarColour, m_pxTemplate->xEndFarColour, m_fFarAlphaScale);
}

void Kelvo_Beam_System::Initialise()
{
	// Without the beam texture file beams draw untextured; the load log says why.
	const bool bPresent = Kelvo_FileAccess::Platform_GetFileSize(kszBeamTextureFile) != 0;
	if (!bPresent)
		Kelvo_LogLoadFault(kszBeamTextureFile, 0, "beam textures not loaded: the file is missing or empty");
	const bool bLoaded = bPresent && Kelvo_Texture_Management::LoadKelvoFileUsingResetGroup(kszBeamTextureFile, 1);
	// Has to be read straight after the load, before another texture is added.
	s_iTiledTextureTextureID = bLoaded ? Kelvo_Texture_Management::GetLastAddedTexID() : -1;
	Project_Reset();
	EmptyPool();
	Platform_Initialise();
	Project_Initialise();
}

void Kelvo_Beam_System::Reset()
{
	// The game's hook runs while the live beams and their identifiers are still in place.
	Project_Reset();
	EmptyPool();
}

void Kelvo_Beam_System::Shutdown()
{
	Project_Shutdown();
	Platform_Shutdown();
	EmptyPool();
}

void Kelvo_Beam_System::EmptyPool()
{
	for (u32 i = 0; i < kuMaxBeams; ++i)
	{
		// Only the identifier marks a record free; its other fields stay stale until CreateBeam
		// overwrites them. Rewriting the pointers undoes the swaps made by RemoveAt.
		s_axBeams[i].m_uID = 0;
		s_apxBeamPtrs[i] = &s_axBeams[i];
	}
	s_uNumActiveBeams = 0;
	s_uNextBeamID = 1;
}

void Kelvo_Beam_System::SetupTemplates(Kelvo_Beam_Template* pxTemplates, u32 uCount)
{
	// Needed before a template is used, since CreateBeam refuses a tile handle of -1.
	for (u32 i = 0; i < uCount; ++i)
		pxTemplates[i].iTileHandle = Kelvo_TiledTextureManagement::GetHandleOfTile(pxTemplates[i].uTileHashID);
}

Kelvo_Beam* Kelvo_Beam_System::CreateBeam(const Kelvo_Vector_3& xNear, const Kelvo_Vector_3& xFar, const Kelvo_Beam_Template& rxTemplate)
{
	const Kelvo_Vector_3 xSpan = xFar - xNear;
	// The product of the vector with itself is its squared length. All refusals come before the
	// count moves, so a refused call changes nothing.
	if (s_uNumActiveBeams >= kuMaxBeams || rxTemplate.iTileHandle == -1 || xSpan * xSpan < kfMinimumSeparationSquared)
		return nullptr;
	// The record may have served an earlier beam, so every field is set again below.
	Kelvo_Beam& rxBeam = *s_apxBeamPtrs[s_uNumActiveBeams++];
	rxBeam.SetPositions(xNear, xFar);
	rxBeam.m_fNearRadiusScale = rxBeam.m_fFarRadiusScale = rxBeam.m_fSpeedScale = 1.0f;
	rxBeam.m_fNearAlphaScale = rxBeam.m_fFarAlphaScale = 1.0f;
	rxBeam.m_fLifeTime = 1.0f;
	rxBeam.m_fDecayRate = rxTemplate.fDecayRate;
	rxBeam.m_fTimesliceOverride = -1.0f;
	rxBeam.m_eTranslucencyMode = KELVO_TRANSLUCENCY_GLOWING;
	rxBeam.m_pxTemplate = &rxTemplate;
	rxBeam.m_uID = s_uNextBeamID++;
	rxBeam.m_uBeamFlags = 0;
	return &rxBeam;
}

Kelvo_Beam* Kelvo_Beam_System::GetBeamByID(u32 uID)
{
	for (u32 i = 0; uID != 0 && i < s_uNumActiveBeams; ++i)
		if (s_apxBeamPtrs[i]->m_uID == uID)
			return s_apxBeamPtrs[i];
	return nullptr;
}

void Kelvo_Beam_System::RemoveAt(u32 uIndex)
{
	// The index must be below the live count. Removing B from A B C D leaves A D C live, with B's
	// pointer fourth, the next to be handed out. Removing the last one swaps it with itself.
	Kelvo_Beam* pxRemoved = s_apxBeamPtrs[uIndex];
	s_apxBeamPtrs[uIndex] = s_apxBeamPtrs[s_uNumActiveBeams - 1];
	s_apxBeamPtrs[s_uNumActiveBeams - 1] = pxRemoved;
	pxRemoved->m_uID = 0;
	--s_uNumActiveBeams;
}

void Kelvo_Beam_System::DeallocateBeam(u32 uID)
{
	// The search ends at the match because RemoveAt has just reordered the list being walked.
	for (u32 i = 0; uID != 0 && i < s_uNumActiveBeams; ++i)
		if (s_apxBeamPtrs[i]->m_uID == uID)
			return RemoveAt(i);
}

void Kelvo_Beam_System::SetTimesliceForBeam(u32 uID, f32 fSeconds)
{
	Kelvo_Beam* pxBeam = GetBeamByID(uID);
	if (!pxBeam)
		return;
	// The negative mark must be cleared before adding, or a first slice of 0.02 would come to
	// -0.98. Two slices of 0.02 before an update give 0.04.
	if (pxBeam->m_fTimesliceOverride < 0.0f)
		pxBeam->m_fTimesliceOverride = 0.0f;
	pxBeam->m_fTimesliceOverride += fSeconds;
}

// Ages the beam and moves its ends; false when its life ran out.
bool Kelvo_Beam_System::UpdateBeam(Kelvo_Beam& rxBeam)
{
	f32 dt = Kelvo_Timers::s_fGameTime;
	if (rxBeam.m_fTimesliceOverride >= 0.0f)
	{
		// A slice is used up by one update, so a beam on its own clock must be fed before each one
		// or it falls back to game time.
		dt = rxBeam.m_fTimesliceOverride;
		rxBeam.m_fTimesliceOverride = -1.0f;
	}
	// A decay rate of 2 ends the beam after half a second.
	rxBeam.m_fLifeTime -= rxBeam.m_fDecayRate * dt;
	if (rxBeam.m_fLifeTime <= 0.0f)
		return false;
	const f32 fNearStep = dt * rxBeam.m_pxTemplate->fNearSpeed * rxBeam.m_fSpeedScale;
	const f32 fFarStep = dt * rxBeam.m_pxTemplate->fFarSpeed * rxBeam.m_fSpeedScale;
	// The far end is not stored but follows from near end, direction and length, so the length
	// takes the difference of the steps. With speeds 1 and 3 and dt 0.5 the near end moves 0.5,
	// the length grows by 1 and the far end moves 1.5.
	rxBeam.m_xNearPosition += rxBeam.m_xDirection * fNearStep;
	rxBeam.m_fLength += fFarStep - fNearStep;
	return true;
}

void Kelvo_Beam_System::Update()
{
	for (u32 i = 0; i < s_uNumActiveBeams;)
	{
		Kelvo_Beam& rxBeam = *s_apxBeamPtrs[i];
		// A beam with the flag skips UpdateBeam, so it keeps its life, its place and any pending
		// slice.
		if (rxBeam.HasFlag(Kelvo_Beam::kuDontUpdateUntilRenderedOnce) || UpdateBeam(rxBeam))
			++i;
		else
			RemoveAt(i); // the beam swapped into this place is examined next
	}
}

void Kelvo_Beam_System::Render()
{
	if (s_uNumActiveBeams == 0 || !Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_BEAMS])
		return;
	Platform_RenderStart();
	Platform_Render();
	Platform_RenderEnd();
}

void Kelvo_Beam_System::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (!pxMsg || pxMsg->GetMsgID() != kusBeamMessage || !pxMsg->HasPayloadOf(kuMessageBytes))
		return;
	Kelvo_BE_Cursor xCursor(pxMsg->GetData(), pxMsg->GetDataSize());
	// Braces evaluate their reads from left to right, which keeps the payload order. The points
	// take 24 bytes, the template 92 and the decay rate 4, in all 120.
	const f32 afNear[3] = {xCursor.ReadF32(), xCursor.ReadF32(), xCursor.ReadF32()};
	const f32 afFar[3] = {xCursor.ReadF32(), xCursor.ReadF32(), xCursor.ReadF32()};
	Kelvo_Beam_Template xTemplate;
	xTemplate.Read(xCursor);
	const f32 fDecayRate = xCursor.ReadF32();
	// Tested here as well as in CreateBeam, because with 64 live beams the lookup below would
	// index past the pointer table.
	if (s_uNumActiveBeams >= kuMaxBeams)
		return;
	// The payload goes back to the message pool after delivery: the beam keeps a copy in the
	// template slot of the record it is about to take.
	Kelvo_Beam_Template& rxCopy = s_axMessageTemplates[s_apxBeamPtrs[s_uNumActiveBeams] - s_axBeams];
	// The slot follows the record's place in the pool, not in the live list, so swaps in RemoveAt
	// never part a beam from its template. If CreateBeam refuses, the record is still free and the
	// copy is simply overwritten later.
	rxCopy = xTemplate;
	Kelvo_Beam* pxBeam = CreateBeam(Kelvo_Vector_3(afNear[0], afNear[1], afNear[2]), Kelvo_Vector_3(afFar[0], afFar[1], afFar[2]), rxCopy);
	if (pxBeam && fDecayRate > 0.0f)
		pxBeam->m_fDecayRate = fDecayRate;
}
